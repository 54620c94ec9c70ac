/*
 * Keeps one process-wide list that ties a file's device and inode to the window being filled for
 * it, so a reader with just a path can copy data straight from memory. The list and each window
 * have their own locks. A reader takes the window out of the list, lets the list go and then locks
 * the window, so a long copy does not hold up announcing or withdrawing.
 */
#include "outputs/historian/open_window.h"

#include <algorithm>

#include "outputs/historian/history_file.h"

namespace kalmo {
namespace {

struct Anmeldung {
  uint64_t geraet, inode;
  std::shared_ptr<GeteiltesFenster> fenster;
};

struct Anmeldungen {
  std::mutex sperre;
  std::vector<Anmeldung> liste;
};

// Never destroyed: a writer that lives in a static may withdraw at the
// program's end, after this file's statics are gone.
Anmeldungen& Alle() {
  static Anmeldungen* a = new Anmeldungen;
  return *a;
}

}  // namespace

void FensterAnmelden(uint64_t geraet, uint64_t inode, std::shared_ptr<GeteiltesFenster> f) {
  std::lock_guard<std::mutex> l(Alle().sperre);
  Alle().liste.push_back({geraet, inode, std::move(f)});
}

// A reader that already holds the shared pointer keeps the window alive and can finish its copy.
void FensterAbmelden(const GeteiltesFenster* f) {
  std::lock_guard<std::mutex> l(Alle().sperre);
  std::erase_if(Alle().liste, [f](const Anmeldung& a) { return a.fenster.get() == f; });
}

std::optional<FensterKopie> OffenesFensterKopieren(const std::string& pfad,
                                                   const std::vector<int64_t>& kanal_ids) {
  uint64_t geraet, inode;
  if (!DateiKennung(pfad, &geraet, &inode)) return std::nullopt;
  std::shared_ptr<GeteiltesFenster> g;
  {
    std::lock_guard<std::mutex> l(Alle().sperre);
    for (const Anmeldung& a : Alle().liste)
      if (a.geraet == geraet && a.inode == inode) g = a.fenster;
  }
  if (!g) return std::nullopt;
  std::lock_guard<std::mutex> l(g->sperre);
  if (!g->fenster || g->fenster->zeiten.Anzahl() == 0) return std::nullopt;
  const OffenesFenster& f = *g->fenster;
  FensterKopie k;
  k.id = f.id;
  k.beginn_ms = f.beginn_ms;
  k.ende_ms = f.ende_ms;
  k.anzahl = f.zeiten.Anzahl();
  k.zeiten = f.zeiten.Bytes();
  for (size_t i = 0; i < f.kanal_ids.size(); ++i) {
    // Columns keep the window's order, not the caller's; an asked id without a column is left out.
    if (!kanal_ids.empty() &&
        std::find(kanal_ids.begin(), kanal_ids.end(), f.kanal_ids[i]) == kanal_ids.end())
      continue;
    k.spalten.emplace_back(f.kanal_ids[i], f.spalten[i].Bytes());
  }
  return k;
}

}  // namespace kalmo
