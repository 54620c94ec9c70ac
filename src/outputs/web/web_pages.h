// The pages, events and JSON of the browser view, built from one consistent
// copy of the state. Texts stay in code page 437 here; the server turns the
// finished text into UTF-8.
#pragma once
#include <bitset>
#include <string>
#include <string_view>

#include "outputs/web/picture_image.h"
#include "outputs/web/web_state.h"

namespace kalmo {

std::string HtmlText(std::string_view text);
std::string JsonText(std::string_view text);  // with the quotes

// Picture numbers in addresses count from 1 in the order of the picture
// list; the index, or -1 for a number that names no picture.
int BildIndex(const WebSicht& s, const std::string& nummer);

std::string UebersichtSeite(const WebSicht& s);
// bild may be null (the file is missing): the fields then stand on an empty
// screen in the standard palette.
std::string BildSeite(const WebSicht& s, int index, const BildAnsicht* bild);
// The changed fields of the picture as a JSON array of [entry, text,
// colour]; nur null means every field.
std::string BildFelderJson(const WebSicht& s, int index, const BildAnsicht* bild,
                           const std::bitset<MAX_KANAELE>* nur);
// The event of a picture: the cycle's time stamp and the fields.
std::string BildEreignisJson(const WebSicht& s, const std::string& felder);
std::string MeldungenSeite(const WebSicht& s);
std::string MeldungenTabelle(const WebSicht& s);
std::string AlarmeSeite(const WebSicht& s);
std::string AlarmeTabelle(const WebSicht& s);
std::string WerteJson(const WebSicht& s);
// A page of the view around the content; with ereignisse the page listens
// to that event stream.
std::string SeiteMitRahmen(const std::string& titel, const std::string& inhalt,
                           const std::string& ereignisse = "");
// A page with one line of text (errors, the missing history).
std::string HinweisSeite(const std::string& titel, const std::string& text);

}  // namespace kalmo
