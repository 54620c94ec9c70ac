// The program entry: start-up in its fixed order, then the main menu.
#pragma once

namespace kalmo {

[[noreturn]] void KalmoMain(int argc, char** argv);

}  // namespace kalmo
