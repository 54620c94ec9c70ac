#include "outputs/historian/history_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

namespace kalmo {
namespace {

constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS kanaele(
  id INTEGER PRIMARY KEY, kks TEXT NOT NULL UNIQUE, einheit TEXT NOT NULL, text TEXT NOT NULL,
  typ INTEGER NOT NULL, uig REAL, upg REAL, opg REAL, oig REAL, ein_text TEXT, aus_text TEXT);
CREATE TABLE IF NOT EXISTS fenster(
  id INTEGER PRIMARY KEY, beginn_ms INTEGER NOT NULL, ende_ms INTEGER NOT NULL,
  anzahl INTEGER NOT NULL, zeiten BLOB NOT NULL);
CREATE INDEX IF NOT EXISTS fenster_ende ON fenster(ende_ms);
CREATE TABLE IF NOT EXISTS eimer(
  id INTEGER PRIMARY KEY, fenster INTEGER NOT NULL, kanal INTEGER NOT NULL, daten BLOB NOT NULL);
CREATE UNIQUE INDEX IF NOT EXISTS eimer_fenster ON eimer(fenster, kanal);
CREATE INDEX IF NOT EXISTS eimer_kanal ON eimer(kanal, fenster);
CREATE TABLE IF NOT EXISTS alarme(
  id INTEGER PRIMARY KEY, zeit_ms INTEGER NOT NULL, kanal INTEGER NOT NULL,
  ereignis INTEGER NOT NULL, prioritaet INTEGER NOT NULL, zustand INTEGER NOT NULL, wert REAL);
CREATE INDEX IF NOT EXISTS alarme_zeit ON alarme(zeit_ms);
)";

int64_t Zahl(sqlite3* db, const char* sql, int* rc) {
  sqlite3_stmt* s = nullptr;
  *rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
  int64_t v = 0;
  if (*rc == SQLITE_OK) {
    *rc = sqlite3_step(s);
    if (*rc == SQLITE_ROW) {
      v = sqlite3_column_int64(s, 0);
      *rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(s);
  return v;
}

// Empty (new), a history, something else (damaged or foreign), or a file
// that cannot be read now (locked, no room for its journal files): that one
// is left as it is.
enum class Art { Leer, Historie, Fremd, Unlesbar };

bool Beschaedigt(int rc) {
  rc &= 0xFF;
  return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

Art Pruefen(sqlite3* db, std::string* fehler) {
  int rc;
  const int64_t kennung = Zahl(db, "PRAGMA application_id", &rc);
  if (rc == SQLITE_OK) Zahl(db, "SELECT count(*) FROM sqlite_master", &rc);
  if (rc != SQLITE_OK) {
    *fehler = sqlite3_errmsg(db);
    return Beschaedigt(rc) ? Art::Fremd : Art::Unlesbar;
  }
  const int64_t tabellen = Zahl(db, "SELECT count(*) FROM sqlite_master", &rc);
  if (kennung == 0 && tabellen == 0) return Art::Leer;
  if (kennung != kHistorieKennung) return Art::Fremd;
  sqlite3_stmt* s = nullptr;
  rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &s, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(s);
  Art art = Art::Historie;
  if (rc == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(s, 0);
    if (!t || std::string(reinterpret_cast<const char*>(t)) != "ok") art = Art::Fremd;
  } else {
    *fehler = sqlite3_errmsg(db);
    art = Beschaedigt(rc) ? Art::Fremd : Art::Unlesbar;
  }
  sqlite3_finalize(s);
  return art;
}

std::string Zeitmarke() {
  const time_t t = std::time(nullptr);
  struct tm tm {};
  localtime_r(&t, &tm);
  char b[32];
  std::strftime(b, sizeof b, "%Y%m%d-%H%M%S", &tm);
  return b;
}

bool Beiseite(const std::string& pfad, std::string* neu) {
  std::string ziel = pfad + ".defekt-" + Zeitmarke();
  for (int i = 2; ::access(ziel.c_str(), F_OK) == 0; ++i)
    ziel = pfad + ".defekt-" + Zeitmarke() + "-" + std::to_string(i);
  if (std::rename(pfad.c_str(), ziel.c_str()) != 0) return false;
  for (const char* endung : {"-wal", "-shm"}) {
    const std::string j = pfad + endung;
    if (::access(j.c_str(), F_OK) == 0) std::rename(j.c_str(), (ziel + endung).c_str());
  }
  *neu = ziel;
  return true;
}

sqlite3* Oeffnen(const std::string& pfad, int flags, std::string* fehler) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(pfad.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    *fehler = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 2000);
  return db;
}

bool Ausfuehren(sqlite3* db, const char* sql, std::string* fehler) {
  char* msg = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
  *fehler = msg ? msg : sqlite3_errmsg(db);
  sqlite3_free(msg);
  return false;
}

}  // namespace

sqlite3* HistorieZumSchreibenOeffnen(const std::string& pfad, std::string* verschoben,
                                     std::string* fehler) {
  verschoben->clear();
  for (int versuch = 0; versuch < 2; ++versuch) {
    sqlite3* db = Oeffnen(pfad, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, fehler);
    if (!db) return nullptr;
    const Art art = Pruefen(db, fehler);
    if (art == Art::Unlesbar) {
      sqlite3_close(db);
      return nullptr;
    }
    if (art == Art::Fremd) {
      sqlite3_close(db);
      if (versuch > 0 || !Beiseite(pfad, verschoben)) {
        *fehler = "die Datei ist keine Historie und kann nicht beiseite gelegt werden";
        return nullptr;
      }
      continue;
    }
    // Incremental vacuum must be chosen before the first table; WAL lets
    // readers go on while the writer writes. NORMAL synchronisation in WAL
    // mode keeps the file consistent across a crash. The tables and the mark
    // come in one transaction: a crash between them would leave a file that
    // looks foreign at the next start.
    bool ok = (art == Art::Historie || Ausfuehren(db, "PRAGMA auto_vacuum=INCREMENTAL", fehler)) &&
              Ausfuehren(db, "PRAGMA journal_mode=WAL", fehler) &&
              Ausfuehren(db, "PRAGMA synchronous=NORMAL", fehler) &&
              // The writer touches the open window and the newest index
              // pages only: a small cache keeps the program's memory flat.
              Ausfuehren(db, "PRAGMA cache_size=-64", fehler) &&
              // The journal file shrinks back to 4 MB after a checkpoint.
              Ausfuehren(db, "PRAGMA journal_size_limit=4194304", fehler) &&
              Ausfuehren(db, "BEGIN IMMEDIATE", fehler) && Ausfuehren(db, kSchema, fehler) &&
              Ausfuehren(db, "PRAGMA application_id=1263031124", fehler) &&
              Ausfuehren(db, "COMMIT", fehler);
    if (ok) return db;
    sqlite3_close(db);
    return nullptr;
  }
  return nullptr;
}

sqlite3* HistorieZumLesenOeffnen(const std::string& pfad, std::string* fehler) {
  struct stat st {};
  if (::stat(pfad.c_str(), &st) != 0) {
    *fehler = "die Datei " + pfad + " ist nicht vorhanden";
    return nullptr;
  }
  sqlite3* db = Oeffnen(pfad, SQLITE_OPEN_READONLY, fehler);
  if (!db) return nullptr;
  // An empty file is a history the writer is creating: its tables come. The
  // mark and the tables are read in one transaction, so that a writer that
  // commits both in between is not seen half.
  int rc;
  std::string ungenutzt;
  const bool lesen = Ausfuehren(db, "BEGIN", &ungenutzt);
  const int64_t kennung = Zahl(db, "PRAGMA application_id", &rc);
  const int64_t tabellen =
      rc == SQLITE_OK ? Zahl(db, "SELECT count(*) FROM sqlite_master", &rc) : 0;
  if (lesen) Ausfuehren(db, "COMMIT", &ungenutzt);
  if (!lesen || rc != SQLITE_OK ||
      (kennung != kHistorieKennung && (kennung != 0 || tabellen != 0))) {
    *fehler = "die Datei " + pfad + " ist keine Historie";
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

bool DateiKennung(const std::string& pfad, uint64_t* geraet, uint64_t* inode) {
  struct stat st {};
  if (::stat(pfad.c_str(), &st) != 0) return false;
  *geraet = static_cast<uint64_t>(st.st_dev);
  *inode = static_cast<uint64_t>(st.st_ino);
  return true;
}

}  // namespace kalmo
