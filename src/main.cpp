/*
 * Hands the command line to KalmoMain; once that returns, main ends with 0.
 */
#include "startup/startup.h"

int main(int argc, char** argv) {
  kalmo::KalmoMain(argc, argv);
}
