/*
 * Tests the serial driver at three levels: a pty plays COM1 so that bytes really cross the receive
 * thread, port 2 runs without a device and is fed through com_receive and com_line_error, and
 * FehlerMarkenLeser is driven alone. A port comes up in the order init_port, init_handl,
 * init_buffer_out, and reset_port takes it down. Port state and buffers are shared by the whole
 * process, so both fixtures reset their port before and after a test. What the thread does is
 * awaited with Bis or a poll.
 */
#include "serial/port_operations.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "serial/interrupt_service.h"

namespace kalmo {
namespace {

// Waits for a condition the receive thread brings about; a fault shows as a
// false result after two seconds, not as a hang.
template <typename F>
bool Bis(F bedingung) {
  // 400 rounds of 5 ms make the two seconds. A condition that already holds returns without
  // sleeping.
  for (int i = 0; i < 400; ++i) {
    if (bedingung()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // One more look after the final sleep, so that a change during those last 5 ms still counts.
  return bedingung();
}

// Port 1 on a fresh pty: KALMO_COM1 names its slave side.
class PortAufPty : public ::testing::Test {
 protected:
  // The variable has to be set before a test calls init_port, which takes the device name from it.
  void SetUp() override {
    int fehler = 0;
    ASSERT_TRUE(platform::PtyOeffnen(&pty_, &fehler)) << fehler;
    setenv("KALMO_COM1", pty_.slave.c_str(), 1);
    reset_port(1);
  }
  // Port first, pair second: the other way round, a running receive thread would see its device go
  // away, as in ADeviceThatGoesAwayIsReported. After that test the pair is closed here for the
  // second time.
  void TearDown() override {
    reset_port(1);
    platform::PtySchliessen(&pty_);
    unsetenv("KALMO_COM1");
  }
  // Gathers at least n bytes from the master side. One read may bring up to 256, so the result can
  // be longer than n. It is shorter when two seconds pass without data or the read fails, and the
  // caller's comparison then reports it.
  std::string VomMaster(size_t n) {
    std::string s;
    while (s.size() < n) {
      struct pollfd p = {pty_.master, POLLIN, 0};
      if (::poll(&p, 1, 2000) <= 0) break;
      char b[256];
      ssize_t r = ::read(pty_.master, b, sizeof b);
      if (r <= 0) break;
      s.append(b, r);
    }
    return s;
  }
  platform::PtyPaar pty_;
};

struct Leitung {
  uint16_t baud;
  char paritaet;
  int daten;
  int stop;
  int ergebnis;
  // 115200 divided by the rate: 9600 gives 12, 300 gives 384.
  uint16_t divisor;  // when programmed
  // Bits 0 and 1 hold the data bits less 5, 0x04 means two stop bits, 0x08 parity, 0x10 even
  // parity. 7 bits, odd, 2 stop bits: 0x02 + 0x04 + 0x08 = 0x0E.
  uint8_t lcr;       // when programmed
};

class InitPort : public PortAufPty, public ::testing::WithParamInterface<Leitung> {};

TEST_P(InitPort, ProgramsTheTableOrRefusesBeforeTouchingTheDevice) {
  const Leitung& l = GetParam();
  EXPECT_EQ(l.ergebnis, init_port(1, l.baud, l.paritaet, l.daten, l.stop));
  PORT_INFO* p = port_info(1);
  // The open state must match the result, so a refused setting leaves the device closed. Refused
  // rows carry zeros for divisor and lcr, which are therefore not compared.
  EXPECT_EQ(l.ergebnis == 1, p->uart.geraet.Offen());
  if (l.ergebnis == 1) {
    EXPECT_EQ(l.divisor, p->uart.divisor);
    EXPECT_EQ(l.lcr, p->uart.lcr);
    EXPECT_STREQ(pty_.slave.c_str(), port_device_name(1));
  }
}

// Rates come in full or short form: 96 and 9600 both give 12, and 112 means 115200, which a
// uint16_t could not hold. 57600 is accepted as 56 but refused in full. Parity letters work in
// either case. The last seven rows each spoil one setting.
INSTANTIATE_TEST_SUITE_P(
    Tabelle, InitPort,
    ::testing::Values(Leitung{9600, 'N', 8, 1, 1, 12, 0x03}, Leitung{96, 'n', 8, 1, 1, 12, 0x03},
                      Leitung{56, 'E', 8, 1, 1, 2, 0x1B}, Leitung{112, 'o', 7, 2, 1, 1, 0x0E},
                      Leitung{300, 'e', 5, 1, 1, 384, 0x18}, Leitung{3, 'O', 6, 1, 1, 384, 0x09},
                      Leitung{19, 'N', 8, 1, 1, 6, 0x03}, Leitung{38400, 'N', 8, 2, 1, 3, 0x07},
                      Leitung{57600, 'N', 8, 1, 0, 0, 0}, Leitung{0, 'N', 8, 1, 0, 0, 0},
                      Leitung{9600, 'M', 8, 1, 0, 0, 0}, Leitung{9600, 'N', 8, 3, 0, 0, 0},
                      Leitung{9600, 'N', 8, 0, 0, 0, 0}, Leitung{9600, 'N', 9, 1, 0, 0, 0},
                      Leitung{9600, 'N', 4, 1, 0, 0, 0}));

TEST_F(PortAufPty, TheDeviceRunsAtTheChosenRateAndFrame) {
  ASSERT_EQ(1, init_port(1, 19200, 'e', 7, 2));
  struct termios t {};
  // On Linux the master descriptor reports the settings of the slave, so they can be read without
  // opening the line again.
  ASSERT_EQ(0, tcgetattr(pty_.master, &t));
  EXPECT_EQ(B19200, cfgetospeed(&t));
  // A pty keeps 8 data bits without parity whatever it is told; the rate,
  // the stop bits and the error marking stay as programmed.
  EXPECT_TRUE(t.c_cflag & CSTOPB);
  EXPECT_TRUE(t.c_iflag & PARMRK);
}

TEST_F(PortAufPty, BytesTravelBothWays) {
  ASSERT_EQ(1, init_port(1, 9600, 'N', 8, 1));
  ASSERT_EQ(1, init_handl(1));
  ASSERT_EQ(1, init_buffer_out(1));
  // DTR (0x01), RTS (0x02) and OUT2 (0x08), which on a PC lets the interrupts through.
  EXPECT_EQ(0x0B, port_info(1)->uart.mcr);

  // 0xFF arrives doubled by the terminal's error marking and must come out once.
  const std::string ein = std::string("Antwort\n") + '\xFF' + '\0' + "x";
  // 8 bytes of text, then 0xFF, a zero and x make 11. The zero shows that the receive path does
  // not stop at a string end.
  ASSERT_EQ(static_cast<ssize_t>(ein.size()), ::write(pty_.master, ein.data(), ein.size()));
  ASSERT_TRUE(Bis([] { return check_port_hw(1) == 11; }));
  uint8_t b[32];
  ASSERT_EQ(11, gets_com(b, sizeof b, 1));
  EXPECT_EQ(ein, std::string(reinterpret_cast<char*>(b), 11));

  // Newline and carriage return must arrive unchanged, so the terminal may not translate output.
  // putsi_com answers 1 for success, not the number of bytes.
  const std::string aus = "MESSE?\n\r";
  EXPECT_EQ(1, putsi_com(1, reinterpret_cast<const uint8_t*>(aus.data()), aus.size()));
  EXPECT_EQ(aus, VomMaster(aus.size()));
  // The buffer ran empty: the transmit path switched itself off.
  EXPECT_TRUE(Bis([] {
    // 0x02 in ier is the transmit interrupt; 0x01 alone means that just reception is still on.
    std::lock_guard<std::mutex> l(cb_out1.sperre);
    return port_info(1)->uart.ier == 0x01;
  }));
}

// What the device received before the port was installed is not read.
TEST_F(PortAufPty, BytesThatWaitedBeforeTheInstallationAreDropped) {
  ASSERT_EQ(1, init_port(1, 9600, 'N', 8, 1));
  ASSERT_EQ(3, ::write(pty_.master, "alt", 3));
  // A second descriptor of the line sees its input queue.
  int leitung = ::open(pty_.slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(leitung, 0);
  // The bytes must be in the slave's queue before init_handl runs. Without this wait "alt" could
  // arrive afterwards and count as new input.
  ASSERT_TRUE(Bis([leitung] {
    int n = 0;
    return ::ioctl(leitung, FIONREAD, &n) == 0 && n == 3;
  }));
  ::close(leitung);
  ASSERT_EQ(1, init_handl(1));
  ASSERT_EQ(1, init_buffer_out(1));
  ASSERT_EQ(4, ::write(pty_.master, "neu\n", 4));
  // At least 4, not exactly 4: if the old bytes were kept, 7 would arrive and the comparison below
  // would show them instead of a bare timeout.
  ASSERT_TRUE(Bis([] { return check_port_hw(1) >= 4; }));
  uint8_t b[32];
  int n = gets_com(b, sizeof b, 1);
  EXPECT_EQ("neu\n", std::string(reinterpret_cast<char*>(b), n > 0 ? n : 0));
}

TEST_F(PortAufPty, ADeviceThatGoesAwayIsReported) {
  ASSERT_EQ(1, init_port(1, 9600, 'N', 8, 1));
  ASSERT_EQ(1, init_handl(1));
  EXPECT_EQ(0, port_lost(1));
  platform::PtySchliessen(&pty_);
  EXPECT_TRUE(Bis([] { return port_lost(1) != 0; }));
  // A lost device gives a count of 0, the same as a quiet line, so a caller needs port_lost to
  // tell them apart.
  EXPECT_EQ(0, check_port_hw(1));
  EXPECT_EQ(1, reset_port(1));
}

TEST(InitPortGeraet, ADeviceThatCannotBeOpenedFailsWithTheSystemsReason) {
  setenv("KALMO_COM3", "/nonexistent/ttyKALMO", 1);
  EXPECT_EQ(0, init_port(3, 19200, 'e', 8, 1));
  // The reason and the device name stay readable after init_port has failed.
  EXPECT_EQ(ENOENT, port_open_error(3));
  EXPECT_STREQ("/nonexistent/ttyKALMO", port_device_name(3));
  unsetenv("KALMO_COM3");
}

TEST(InitPortGeraet, ComPortsDefaultToTheSerialDevices) {
  unsetenv("KALMO_COM2");
  // Port n defaults to ttyS(n-1); a set variable takes precedence.
  EXPECT_EQ("/dev/ttyS1", platform::SeriellerGeraeteName(2));
  setenv("KALMO_COM4", "/dev/ttyUSB0", 1);
  EXPECT_EQ("/dev/ttyUSB0", platform::SeriellerGeraeteName(4));
  unsetenv("KALMO_COM4");
}

// Port 2 without a device: the receive path is driven as the thread drives it.
class PortOhneGeraet : public ::testing::Test {
 protected:
  // init_handl works without init_port and gives the port its receive buffer. The tests then call
  // com_receive themselves, so results are there at once and Bis is not needed.
  void SetUp() override { reset_port(2); }
  void TearDown() override { reset_port(2); }
};

TEST_F(PortOhneGeraet, The2001stByteIsLostAndOverflowHoldsUntilTheNextTake) {
  ASSERT_EQ(1, init_handl(2));
  EXPECT_EQ(2000, check_circ_buffer_size(&cb_in2));
  // The values repeat after 251, which divides neither 100 nor 2000, so a block returned from the
  // wrong place shows.
  for (int i = 0; i < 2001; ++i) com_receive(2, static_cast<uint8_t>(i % 251));
  EXPECT_EQ(2000, check_port_hw(2));
  EXPECT_EQ(1, check_port_buf(2));
  // Asked twice, because the query itself must not clear the overflow.
  EXPECT_EQ(1, check_port_buf(2));
  std::vector<uint8_t> b(2000);
  ASSERT_EQ(100, gets_com(b.data(), 100, 2));
  EXPECT_EQ(0, check_port_buf(2));
  ASSERT_EQ(1900, gets_com(b.data() + 100, 2000, 2));
  // The first 2000 bytes are intact: on overflow the new byte is dropped and no old one
  // overwritten.
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(i % 251, b[i]) << i;
}

TEST_F(PortOhneGeraet, ALineErrorIsReportedOnceAndItsByteDropped) {
  ASSERT_EQ(1, init_handl(2));
  com_receive(2, 'a');
  com_line_error(2, 'x', platform::LEITUNG_RAHMEN);
  com_receive(2, 'b');
  int r = check_port_hw(2);
  // The error comes back as the negated status byte, hence the range -255 to -1. The minus binds
  // before the &, so the mask applies to the positive status.
  ASSERT_LT(r, 0);
  EXPECT_GE(r, -255);
  EXPECT_EQ(platform::LEITUNG_RAHMEN, -r & LSR_FEHLER);
  // The first call used up the error, so the second gives the plain count: 'a' and 'b', without
  // 'x'.
  EXPECT_EQ(2, check_port_hw(2));
  EXPECT_EQ(0, com_status(2) & (LSR_FEHLER | LSR_DATEN));
  uint8_t b[8];
  ASSERT_EQ(2, gets_com(b, sizeof b, 2));
  EXPECT_EQ('a', b[0]);
  EXPECT_EQ('b', b[1]);
}

TEST_F(PortOhneGeraet, PutsiThatDoesNotFitQueuesNothingButStartsTheTransmitter) {
  ASSERT_EQ(1, init_handl(2));
  ASSERT_EQ(1, init_buffer_out(2));
  EXPECT_EQ(1000, check_circ_buffer_size(&cb_out2));
  EXPECT_EQ(0x01, port_info(2)->uart.ier);
  std::vector<uint8_t> viel(1001, 'x');
  // 1001 bytes exceed the 1000 of the buffer and none is queued, yet ier goes from 0x01 to 0x03.
  // The 1000 bytes put next fit exactly and stay, as no device drains them.
  EXPECT_EQ(0, putsi_com(2, viel.data(), 1001));
  EXPECT_EQ(0, check_circ_buffer_fill(&cb_out2));
  EXPECT_EQ(0x03, port_info(2)->uart.ier);
  EXPECT_EQ(1, putsi_com(2, viel.data(), 1000));
  EXPECT_EQ(1000, check_circ_buffer_fill(&cb_out2));
}

TEST_F(PortOhneGeraet, GetsComTakesNothingForAMaximumOfZeroOrLess) {
  ASSERT_EQ(1, init_handl(2));
  com_receive(2, 'a');
  uint8_t b[4];
  EXPECT_EQ(0, gets_com(b, 0, 2));
  EXPECT_EQ(0, gets_com(b, -5, 2));
  // The byte is still there after both refused takes.
  EXPECT_EQ(1, gets_com(b, 4, 2));
}

TEST_F(PortOhneGeraet, ResetReleasesTheDriversMemoryAndLeavesTheCallersAlone) {
  std::vector<uint8_t> eigener(64);
  // Set before init_buffer_out, which then keeps these 64 bytes instead of providing its own 1000.
  // The flag marks the output buffer alone as the caller's.
  ASSERT_EQ(1, set_port_bufout(2, eigener.data(), 64));
  ASSERT_EQ(1, init_handl(2));
  ASSERT_EQ(1, init_buffer_out(2));
  EXPECT_EQ(PORT_EIGENER_AUSGANG, port_info(2)->flags);
  EXPECT_EQ(64, check_circ_buffer_size(&cb_out2));
  EXPECT_EQ(1, reset_port(2));
  EXPECT_EQ(0, port_info(2)->flags);
  // Both buffers lose their memory pointer, whoever owned the memory.
  EXPECT_EQ(nullptr, cb_in2.start);
  EXPECT_EQ(nullptr, cb_out2.start);
  EXPECT_EQ(0, check_circ_buffer_size(&cb_in2));
  EXPECT_EQ(0, port_info(2)->uart.ier);
  eigener[63] = 1;  // still the caller's (a wrong release shows under the sanitizers)
}

TEST(PortNummern, ZeroAndFiveAreRefused) {
  // The neighbours of the valid range 1 to 4. The two buffer queries answer -1, since 0 would be a
  // valid count; the other calls answer 0 or null.
  for (int port : {0, 5}) {
    SCOPED_TRACE(port);
    uint8_t b[4] = {};
    EXPECT_EQ(nullptr, port_info(port));
    EXPECT_EQ(-1, check_port_hw(port));
    EXPECT_EQ(-1, check_port_buf(port));
    EXPECT_EQ(0, com_status(port));
    EXPECT_EQ(0, init_port(port, 9600, 'N', 8, 1));
    EXPECT_EQ(0, set_port_bufin(port, b, sizeof b));
    EXPECT_EQ(0, set_port_bufout(port, b, sizeof b));
    EXPECT_EQ(0, init_handl(port));
    EXPECT_EQ(0, gets_com(b, sizeof b, port));
    EXPECT_EQ(0, clear_char_from_port(port));
    EXPECT_EQ(0, reset_port_bufin(port));
    EXPECT_EQ(0, reset_port_bufout(port));
    EXPECT_EQ(0, reset_port(port));
  }
}

struct Marke {
  const char* name;
  std::string ein;
  std::string bytes;   // intact bytes in order
  std::string fehler;  // damaged bytes in order
  std::vector<uint8_t> status;
};

class FehlerMarken : public ::testing::TestWithParam<Marke> {};

// Feeds one byte at a time and sorts the results into intact and damaged bytes, with one status
// for each damaged byte.
TEST_P(FehlerMarken, SplitTheStream) {
  const Marke& m = GetParam();
  platform::FehlerMarkenLeser leser;
  std::string bytes, fehler;
  std::vector<uint8_t> status;
  for (char c : m.ein) {
    auto e = leser.Weiter(static_cast<uint8_t>(c));
    if (e.art == platform::FehlerMarkenLeser::Art::Byte) bytes += static_cast<char>(e.byte);
    if (e.art == platform::FehlerMarkenLeser::Art::Fehler) {
      fehler += static_cast<char>(e.byte);
      status.push_back(e.status);
    }
    // One input byte can release two: after a lone 0xFF the reader must wait for the next byte,
    // and an 'a' then yields both 0xFF and 'a'. Nachlauf is asked after each step so that the
    // second is not lost.
    if (uint8_t b; leser.Nachlauf(&b)) bytes += static_cast<char>(b);
  }
  EXPECT_EQ(m.bytes, bytes);
  EXPECT_EQ(m.fehler, fehler);
  EXPECT_EQ(m.status, status);
}

using std::string_literals::operator""s;
// In the marked stream FF FF is a real FF, FF 00 x a damaged x, and FF 00 00 a break. The s suffix
// keeps the zeros in the string, and the split literals stop a following a or b from being read as
// part of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Strom, FehlerMarken,
    ::testing::Values(Marke{"Plain", "abc", "abc", "", {}},
                      Marke{"DoubledFF",
                            "a\xFF\xFF"
                            "b",
                            "a\xFF"
                            "b",
                            "",
                            {}},
                      Marke{"Break", "a\xFF\0\0b"s, "ab", "\0"s, {platform::LEITUNG_BREAK}},
                      Marke{"DamagedByte", "\xFF\0qr"s, "r", "q", {platform::LEITUNG_RAHMEN}},
                      Marke{"UnmarkedFF",
                            "\xFF"
                            "ab",
                            "\xFF"
                            "ab",
                            "",
                            {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalmo
