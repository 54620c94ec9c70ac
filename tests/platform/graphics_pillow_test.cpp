// Kalmo's PCX files against an independent codec: Pillow (python3-pil) reads
// what Kalmo writes and writes what Kalmo reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "graphics_test_support.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/graphics/graphics_screen.h"

namespace kalmo {
namespace {

using testing::ArbeitsOrdner;

// For every file named on the command line: Pillow's pixels then its RGB
// palette into NAME.raw. Then two pictures of its own: P8.PCX (256 colours)
// and B1.PCX (1 bit), with their pixels in the same dump format.
constexpr const char* kSkript = R"(
import sys
from PIL import Image
def dump(name, im, farben):
    pal = im.getpalette() or []
    pal = (pal + [0] * 768)[:3 * farben]
    with open(name + '.raw', 'wb') as f:
        f.write(im.tobytes())
        f.write(bytes(pal))
for name in sys.argv[1:]:
    im = Image.open(name)
    im.load()
    if im.mode != 'P':
        raise SystemExit('mode ' + im.mode)
    dump(name, im, 256)
w, h = 37, 11
p = Image.new('P', (w, h))
p.putpalette([(i * 5) % 256 for i in range(768)])
p.putdata([(x * 7 + y * 13 + (x // 5) * 40) % 256 for y in range(h) for x in range(w)])
p.save('P8.PCX')
with open('P8.PCX.raw', 'wb') as f:
    f.write(p.tobytes())
    f.write(bytes(p.getpalette()[:768]))
b = Image.new('1', (w, h))
b.putdata([255 if (x + y) % 3 == 0 else 0 for y in range(h) for x in range(w)])
b.save('B1.PCX')
with open('B1.PCX.raw', 'wb') as f:
    f.write(bytes(1 if v else 0 for v in b.getdata()))
)";

bool PillowLaeuft(const std::string& argumente) {
  testing::DateiSchreiben("pil.py", kSkript);
  std::string befehl = "/usr/bin/python3 pil.py " + argumente + " > pil.log 2>&1";
  return std::system(befehl.c_str()) == 0;
}

// The screen's pixels in a rectangle from the top left, then its palette.
std::string SchirmDump(int w, int h, int farben) {
  const auto& s = platform::GrafikSchirm();
  std::string d;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) d.push_back(static_cast<char>(s.pixel[y * s.breite + x]));
  for (int i = 0; i < farben; ++i) {
    d.push_back(static_cast<char>(s.palette[i].r));
    d.push_back(static_cast<char>(s.palette[i].g));
    d.push_back(static_cast<char>(s.palette[i].b));
  }
  return d;
}

void Bemalen(int farben) {
  auto& s = platform::GrafikSchirm();
  for (int y = 0; y < s.hoehe; ++y)
    for (int x = 0; x < s.breite; ++x)
      s.At(x, y) = static_cast<uint8_t>((x / 3 + y * 5 + (x * y) % 7) % farben);
  for (int i = 0; i < 256; ++i)
    s.palette[i] = {static_cast<uint8_t>(i * 3), static_cast<uint8_t>(i),
                    static_cast<uint8_t>(255 - i)};
}

TEST(PcxPillow, PillowReadsWhatKalmoWritesAndKalmoReadsWhatPillowWrites) {
  ArbeitsOrdner ordner;
  // Kalmo writes a 16-colour (four planes) and a 256-colour picture.
  testing::TreiberInstallieren(45, 16, 16, 6);
  Bemalen(16);
  speicherbereichpcx(0, 0, maxbreite(), maxhoehe(), "K16.PCX");
  std::string k16 = SchirmDump(45, 16, 16);
  testing::TreiberInstallieren(45, 16, 256, 8);
  Bemalen(256);
  speicherbereichpcx(0, 0, maxbreite(), maxhoehe(), "K256.PCX");
  std::string k256 = SchirmDump(45, 16, 256);
  ASSERT_EQ(0, fehlerrueckgabe());

  ASSERT_TRUE(PillowLaeuft("K16.PCX K256.PCX"))
      << "python3 with Pillow (Debian python3-pil) is needed: " << testing::DateiLesen("pil.log");
  std::string p16 = testing::DateiLesen("K16.PCX.raw");
  EXPECT_EQ(k16, p16.substr(0, 45 * 16 + 16 * 3)) << "16 colours as Pillow reads them";
  EXPECT_EQ(k256, testing::DateiLesen("K256.PCX.raw")) << "256 colours as Pillow reads them";

  // Pillow's own files on a screen larger than them.
  testing::TreiberInstallieren(64, 16, 256, 8);
  setzekoordinatensystem(1);
  ladebereichpcx(0, 0, "P8.PCX");
  ASSERT_EQ(0, fehlerrueckgabe());
  EXPECT_EQ(testing::DateiLesen("P8.PCX.raw"), SchirmDump(37, 11, 256));
  testing::SchirmFuellen(9);
  ladebereichpcx(0, 0, "B1.PCX");
  ASSERT_EQ(0, fehlerrueckgabe());
  EXPECT_EQ(testing::DateiLesen("B1.PCX.raw"), SchirmDump(37, 11, 0));
}

}  // namespace
}  // namespace kalmo
