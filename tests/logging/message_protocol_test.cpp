/*
 * Checks the protocol of message channels, which gets a line for each changed message under a head
 * with date and time. OpenCloseMeldeProtokoll() is a switch that opens the file on one call and
 * closes it on the next, and MeldungenInProtokoll() is one cycle that reads the status bits in
 * Werte. The fixture sets up channels 3 and 12 as messages and stops the clock at 08:05:09. Cases
 * that end the program run in a child process, and their traces are read from the files.
 */
#include "logging/message_protocol.h"

#include "../cycle/plant_fixture.h"
#include "logging/fatal_exit.h"
#include "model/status_bits.h"
#include "model/text_fields.h"
#include "platform/os/dos_path.h"

namespace kalmo {
namespace {

using testplant::Anlage;
using testplant::Zeitpunkt;

class MessageProtocol : public Anlage {
 protected:
  // The day key and the line count live for the whole run: a cycle on a
  // day of its own, into a scratch file, starts every test with a new head.
  void SetUp() override {
    Anlage::SetUp();
    TextKopieren(prot_file, sizeof prot_file, "vorher.kal");
    uhr_.jetzt = Zeitpunkt(1990, 1, 1, 0, 0, 0);
    Zeit();
    OpenCloseMeldeProtokoll();
    MeldungenInProtokoll();
    OpenCloseMeldeProtokoll();
    // Puts the preset file name back in place of vorher.kal, so that the tests find their own
    // lines in Prot.kal.
    CnfVoreinstellungen();
    Am(2026, 12, 22, 8, 5, 9);
    Meldung(3, "HHA10 AA001", "Pumpe 1", "", "EIN", "AUS");
    Meldung(12, "HHA10 AA002", "Schieber Zulauf", "Stellung", "offen", "zu");
  }
  void Am(int jahr, int monat, int tag, int stunde, int minute, int sekunde) {
    uhr_.jetzt = Zeitpunkt(jahr, monat, tag, stunde, minute, sekunde);
    Zeit();
  }
  static void Meldung(int i, const char* kks, const char* text, const char* einheit,
                      const char* ein, const char* aus) {
    KuerzelSatz* k = Kuerzel[i];
    k->Typ = TYP_MELDUNG;
    TextKopieren(k->kks, sizeof k->kks, kks);
    TextKopieren(k->Text, sizeof k->Text, text);
    TextKopieren(k->Einheit, sizeof k->Einheit, einheit);
    TextKopieren(k->EinText, sizeof k->EinText, ein);
    TextKopieren(k->AusText, sizeof k->AusText, aus);
  }
  // Builds the expected line with the columns padded on the right. With a time of eight characters
  // and texts that fit their columns it has 106 characters including the line feed, well within
  // the buffer.
  static std::string Zeile(const char* zeit, int i, const char* kks, const char* text,
                           const char* einheit, const char* zustand) {
    char z[160];
    std::snprintf(z, sizeof z, "%s %2d %-20s %-40s %-10s %-20s\n", zeit, i, kks, text, einheit,
                  zustand);
    return z;
  }
  // The head for the moment set in SetUp(); 126 is 2026 counted from 1900.
  static constexpr const char* kKopf = "Meldungsprotokoll vom:22.12.126  08:05:09\n\n";
};

TEST_F(MessageProtocol, ChangedMessagesUnderOneHead) {
  OpenCloseMeldeProtokoll();
  EXPECT_TRUE(MeldeProtokollOffen());
  // GEAENDERT decides whether a line is written, the other bit which text it shows: MELDUNGEIN the
  // EinText ("EIN"), MELDUNGAUS the AusText ("zu" for channel 12).
  Werte[3]->Status = GEAENDERT | MELDUNGEIN;
  Werte[12]->Status = GEAENDERT | MELDUNGAUS;
  Werte[20]->Status = GEAENDERT;  // not a message channel
  Kuerzel[21]->Typ = TYP_MESSWERT;
  Werte[21]->Status = GEAENDERT | MELDUNGEIN;
  MeldungenInProtokoll();
  Werte[3]->Status = MELDUNGEIN;  // unchanged: no line
  Werte[12]->Status = GEAENDERT | MELDUNGEIN;
  Am(2026, 12, 22, 8, 5, 10);
  MeldungenInProtokoll();
  OpenCloseMeldeProtokoll();
  EXPECT_FALSE(MeldeProtokollOffen());
  // Within a cycle the lines follow the channel numbers, and the second cycle adds only channel 12
  // with its new time.
  EXPECT_EQ(std::string(kKopf) + Zeile("08:05:09", 3, "HHA10 AA001", "Pumpe 1", "", "EIN") +
                Zeile("08:05:09", 12, "HHA10 AA002", "Schieber Zulauf", "Stellung", "zu") +
                Zeile("08:05:10", 12, "HHA10 AA002", "Schieber Zulauf", "Stellung", "offen"),
            Datei("Prot.kal"));
  EXPECT_EQ(2, Vorkommen(Log(), "<KALMLD> Protokoll- File ist OK !\n"));  // with the scratch one
}

TEST_F(MessageProtocol, ReopeningOnTheSameDayAppendsWithoutHead) {
  OpenCloseMeldeProtokoll();
  MeldungenInProtokoll();  // nothing changed: the head only
  OpenCloseMeldeProtokoll();
  // The second opening must keep the head already in the file and must not write another, since
  // the day is the same.
  OpenCloseMeldeProtokoll();
  Werte[3]->Status = GEAENDERT | MELDUNGEIN;
  MeldungenInProtokoll();
  OpenCloseMeldeProtokoll();
  EXPECT_EQ(std::string(kKopf) + Zeile("08:05:09", 3, "HHA10 AA001", "Pumpe 1", "", "EIN"),
            Datei("Prot.kal"));
}

TEST_F(MessageProtocol, NewHeadAfter81LinesAndOnANewDayKey) {
  OpenCloseMeldeProtokoll();
  Werte[3]->Status = GEAENDERT | MELDUNGEIN;
  // The changed bit stays set, so each cycle writes one line: 81 go under the first head, and the
  // 82nd brings a new one.
  for (int i = 0; i < 82; ++i) MeldungenInProtokoll();
  std::string p = Datei("Prot.kal");
  EXPECT_EQ(2, Vorkommen(p, "Meldungsprotokoll vom:"));
  // The search from position 1 passes over the head at 0 and finds the second one, which has to
  // lie exactly one head and 81 lines into the file.
  EXPECT_EQ(81u * Zeile("08:05:09", 3, "HHA10 AA001", "Pumpe 1", "", "EIN").size() +
                std::string(kKopf).size(),
            p.find(kKopf, 1));

  // 2 January and 1 February have the same key; 3 February does not.
  Am(2027, 1, 2, 10, 0, 0);
  MeldungenInProtokoll();
  Am(2027, 2, 1, 10, 0, 0);
  MeldungenInProtokoll();
  Am(2027, 2, 3, 10, 0, 0);
  MeldungenInProtokoll();
  p = Datei("Prot.kal");
  EXPECT_EQ(1, Vorkommen(p, "Meldungsprotokoll vom:02.01.127  10:00:00\n\n"));
  // The line of 1 February is therefore added under the head of 2 January.
  EXPECT_EQ(0, Vorkommen(p, "Meldungsprotokoll vom:01.02.127"));
  EXPECT_EQ(1, Vorkommen(p, "Meldungsprotokoll vom:03.02.127  10:00:00\n\n"));
}

TEST_F(MessageProtocol, WritingWhileClosedIsLoggedOnly) {
  MeldungenInProtokoll();
  EXPECT_EQ(1, Vorkommen(Log(),
                         "<KALMLD> Es wurde versucht in ein nicht geöffnetesMeldeprotokoll "
                         "zu schreiben !!\n"));
  EXPECT_FALSE(platform::DateiVorhanden("Prot.kal"));
}

// A failed open is only logged and the program goes on, unlike a write error, which ends it with
// code 3.
TEST_F(MessageProtocol, FileThatCannotBeOpenedStaysClosed) {
  TextKopieren(prot_file, sizeof prot_file, "kein/ordner/Prot.kal");
  OpenCloseMeldeProtokoll();
  EXPECT_FALSE(MeldeProtokollOffen());
  EXPECT_EQ(1, Vorkommen(Log(),
                         "<KALMLD> ACHTUNG !!\n\nMelde- Protokoll- File konnte nicht "
                         "geöffnet werden.\n"));
}

TEST_F(MessageProtocol, WriteErrorIsFileError) {
  // This device can be opened but refuses what is written to it, so the error arises in the cycle
  // and not in the opening.
  TextKopieren(prot_file, sizeof prot_file, "/dev/full");
  OpenCloseMeldeProtokoll();
  ASSERT_TRUE(MeldeProtokollOffen());
  Werte[3]->Status = GEAENDERT | MELDUNGEIN;
  // Empties the log's buffer before the child is made; otherwise both processes would hold the
  // same unwritten text, and it could reach the file twice.
  std::fflush(FehlerFile);
  EXPECT_EXIT(MeldungenInProtokoll(), ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(1, Vorkommen(Datei(fehler_file),
                         "ppexit: Es ist ein File- Fehler aufgetreten "
                         ">/dev/full<\n"));
}

TEST_F(MessageProtocol, TooLittleSpaceEndsTheProgram) {
  // 100 KB is below the 512 KB that DiskFree() demands, so the opening itself ends the program.
  // The path appears in capitals in the log because DiskFree() changes it in place.
  platform::SetzeFreiMessung([](const char*, uint64_t* bytes) {
    *bytes = 100 * 1024;
    return true;
  });
  std::fflush(FehlerFile);
  EXPECT_EXIT(OpenCloseMeldeProtokoll(), ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(1, Vorkommen(Datei(fehler_file), "aufgetreten >PROT.KAL<\n"));
}

TEST_F(MessageProtocol, FatalExitClosesTheProtocol) {
  OpenCloseMeldeProtokoll();
  Werte[3]->Status = GEAENDERT | MELDUNGEIN;
  MeldungenInProtokoll();
  std::fflush(FehlerFile);
  // The test never closes the protocol itself, so whatever its stream still held when the child
  // was made has to be brought out by the exit.
  EXPECT_EXIT(ppexit("TEST", __LINE__, 0, nullptr), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(std::string(kKopf) + Zeile("08:05:09", 3, "HHA10 AA001", "Pumpe 1", "", "EIN"),
            Datei("Prot.kal"));
}

}  // namespace
}  // namespace kalmo
