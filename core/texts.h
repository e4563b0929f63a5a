// texts.h - every text of the program, as the code page 1250 bytes that go
// to the screen and to disk. Each constant carries its readable form beside it;
// a non-ASCII byte is written as a \x escape closed by its own string piece, so
// that the next letter is not read as part of the escape.
#pragma once

#include <string_view>

namespace kelora::texts {

using namespace std::string_view_literals;

// Status bar
// ".fázis" (6 bytes)
inline constexpr std::string_view kStatusPhaseSuffix =
    ".f\xE1"
    "zis"sv;
// "-szorzószám" (11 bytes)
inline constexpr std::string_view kStatusBlockLengthSuffix =
    "-szorz\xF3"
    "sz\xE1"
    "m"sv;
// "-összjóválasz" (13 bytes)
inline constexpr std::string_view kStatusCorrectCountSuffix =
    "-\xF6"
    "sszj\xF3"
    "v\xE1"
    "lasz"sv;
// Sign-in dialog
// "Új vizsgálat" (12 bytes)
inline constexpr std::string_view kButtonNewExamination =
    "\xDA"
    "j vizsg\xE1"
    "lat"sv;
// "Tájékoztató" (11 bytes)
inline constexpr std::string_view kButtonUsageHints =
    "T\xE1"
    "j\xE9"
    "koztat\xF3"sv;
// "Kilépés" (7 bytes)
inline constexpr std::string_view kButtonExit =
    "Kil\xE9"
    "p\xE9"
    "s"sv;
// "Alany neve:" (11 bytes)
inline constexpr std::string_view kLabelParticipant = "Alany neve:"sv;
// "A vizsgáló neve:" (16 bytes)
inline constexpr std::string_view kLabelExperimenter =
    "A vizsg\xE1"
    "l\xF3"
    " neve:"sv;
// "Általános használati tanácsok" (29 bytes)
inline constexpr std::string_view kUsageHintsCaption =
    "\xC1"
    "ltal\xE1"
    "nos haszn\xE1"
    "lati tan\xE1"
    "csok"sv;
// Instruction window
// " - Tájékoztatás -" (17 bytes)
inline constexpr std::string_view kInstructionTitle =
    " - T\xE1"
    "j\xE9"
    "koztat\xE1"
    "s -"sv;
// "Üdvözöljük vizsgálatunkban!" (27 bytes)
inline constexpr std::string_view kWelcome1 =
    "\xDC"
    "dv\xF6"
    "z\xF6"
    "lj\xFC"
    "k vizsg\xE1"
    "latunkban!"sv;
// "A következő percekben különböző magasságú hangsorokat játszunk le Önnek,"
// (72 bytes)
inline constexpr std::string_view kWelcome2 =
    "A k\xF6"
    "vetkez\xF5"
    " percekben k\xFC"
    "l\xF6"
    "nb\xF6"
    "z\xF5"
    " magass\xE1"
    "g\xFA"
    " hangsorokat j\xE1"
    "tszunk le \xD6"
    "nnek,"sv;
// "ahelyek a jobb vagy a bal oldali billentyűhöz tartoznak." (56 bytes)
inline constexpr std::string_view kWelcome3 =
    "ahelyek a jobb vagy a bal oldali billenty\xFB"
    "h\xF6"
    "z tartoznak."sv;
// "A feladata eldönteni, hogy melyik hangsor melyik oldalhoz tartozik." (67
// bytes)
inline constexpr std::string_view kWelcome4 =
    "A feladata eld\xF6"
    "nteni, hogy melyik hangsor melyik oldalhoz tartozik."sv;
// "Kezdetben tippelnie kell majd." (30 bytes)
inline constexpr std::string_view kWelcome5 =
    "Kezdetben tippelnie kell majd."sv;
// " " (1 bytes)
inline constexpr std::string_view kWelcome6 = " "sv;
// "Kérjük, nyomja meg a BAL gombot, ha készen áll!" (47 bytes)
inline constexpr std::string_view kPressLeftWhenReady =
    "K\xE9"
    "rj\xFC"
    "k, nyomja meg a BAL gombot, ha k\xE9"
    "szen \xE1"
    "ll!"sv;
// "Eddig remekül csinálta!" (23 bytes)
inline constexpr std::string_view kNotice1 =
    "Eddig remek\xFC"
    "l csin\xE1"
    "lta!"sv;
// "A továbbiakban NEM mutatjuk meg," (32 bytes)
inline constexpr std::string_view kNotice2 =
    "A tov\xE1"
    "bbiakban NEM mutatjuk meg,"sv;
// "hogy helyesen választott-e." (27 bytes)
inline constexpr std::string_view kNotice3 =
    "hogy helyesen v\xE1"
    "lasztott-e."sv;
// "Vizsgálatunk végére ért!" (24 bytes)
inline constexpr std::string_view kFarewell1 =
    "Vizsg\xE1"
    "latunk v\xE9"
    "g\xE9"
    "re \xE9"
    "rt!"sv;
// "Köszönjük a részvételét!" (24 bytes)
inline constexpr std::string_view kFarewell2 =
    "K\xF6"
    "sz\xF6"
    "nj\xFC"
    "k a r\xE9"
    "szv\xE9"
    "tel\xE9"
    "t!"sv;
// "Kérjük, jelezze a vizsgálónak, hogy végzett!" (44 bytes)
inline constexpr std::string_view kFarewell3 =
    "K\xE9"
    "rj\xFC"
    "k, jelezze a vizsg\xE1"
    "l\xF3"
    "nak, hogy v\xE9"
    "gzett!"sv;
// "Kérjük, nyomja meg a BAL gombot a kilépéshez!" (45 bytes)
inline constexpr std::string_view kFarewell4 =
    "K\xE9"
    "rj\xFC"
    "k, nyomja meg a BAL gombot a kil\xE9"
    "p\xE9"
    "shez!"sv;
// Experiment window
// "Kelora V1.1 kísérleti program" (29 bytes)
inline constexpr std::string_view kExperimentTitle =
    "Kelora V1.1 k\xED"
    "s\xE9"
    "rleti program"sv;
// "Melyik oldal tartozik a hanghoz?" (32 bytes)
inline constexpr std::string_view kQuestion1 =
    "Melyik oldal tartozik a hanghoz?"sv;
// "A BAL vagy a JOBB?" (18 bytes)
inline constexpr std::string_view kQuestion2 = "A BAL vagy a JOBB?"sv;
// "Helyes!" (7 bytes)
inline constexpr std::string_view kCorrectText = "Helyes!"sv;
// "Helytelen!" (10 bytes)
inline constexpr std::string_view kWrongText = "Helytelen!"sv;

// The usage hints of the sign-in dialog, nine lines each ending in CR LF:
//   " A BAL gomb az x vagy a g betű,"
//   "a JOBB gomb az m vagy a h betű"
//   "Kívánság szerint ezek áthelyezhetők."
//   "A vizsgáló nevét elegendő egyszer megváltoztatni,"
//   "mivel a név az aa.cfg file-ban tárolódik."
//   "A tárolt adatok, így az alany válaszai"
//   "a Kelora_xxxx file-ba kerulnek, ahol xxxx"
//   "a vizsgált alany neve. Ez tartalmazza a"
//   "reakcióidőt is, ms-ban kifejezve."
// (356 bytes)
inline constexpr std::string_view kUsageHints =
    " A BAL gomb az x vagy a g bet\xFB"
    ",\r\n"
    "a JOBB gomb az m vagy a h bet\xFB"
    "\r\n"
    "K\xED"
    "v\xE1"
    "ns\xE1"
    "g szerint ezek \xE1"
    "thelyezhet\xF5"
    "k.\r\n"
    "A vizsg\xE1"
    "l\xF3"
    " nev\xE9"
    "t elegend\xF5"
    " egyszer megv\xE1"
    "ltoztatni,\r\n"
    "mivel a n\xE9"
    "v az aa.cfg file-ban t\xE1"
    "rol\xF3"
    "dik.\r\n"
    "A t\xE1"
    "rolt adatok, \xED"
    "gy az alany v\xE1"
    "laszai\r\n"
    "a Kelora_xxxx file-ba kerulnek, ahol xxxx\r\n"
    "a vizsg\xE1"
    "lt alany neve. Ez tartalmazza a\r\n"
    "reakci\xF3"
    "id\xF5"
    "t is, ms-ban kifejezve.\r\n"sv;

// Messages to the experimenter when an examination cannot start, or when
// its result file could not be written in full
// "Hibás alanynév" (14 bytes)
inline constexpr std::string_view kBadNameCaption =
    "Hib\xE1"
    "s alanyn\xE9"
    "v"sv;
// "Az alany neve nem tartalmazhat \, / vagy : jelet, mert a név az eredményfájl
// nevébe kerül." (90 bytes)
inline constexpr std::string_view kBadNameSeparator =
    "Az alany neve nem tartalmazhat \\, / vagy : jelet, mert a n\xE9"
    "v az eredm\xE9"
    "nyf\xE1"
    "jl nev\xE9"
    "be ker\xFC"
    "l."sv;
// "Az alany neve nem tartalmazhat vezérlőkaraktert (például tabulátort)." (69
// bytes)
inline constexpr std::string_view kBadNameControl =
    "Az alany neve nem tartalmazhat vez\xE9"
    "rl\xF5"
    "karaktert (p\xE9"
    "ld\xE1"
    "ul tabul\xE1"
    "tort)."sv;
// "Az alany neve nem tartalmazhatja a * ? " < > | jelek egyikét sem, mert a név
// az eredményfájl nevébe kerül." (106 bytes)
inline constexpr std::string_view kBadNameReserved =
    "Az alany neve nem tartalmazhatja a * ? \" < > | jelek egyik\xE9"
    "t sem, mert a n\xE9"
    "v az eredm\xE9"
    "nyf\xE1"
    "jl nev\xE9"
    "be ker\xFC"
    "l."sv;
// "Az alany neve (az eredményfájl nevébe kerülő első 39 karaktere) nem
// végződhet ponttal vagy szóközzel." (101 bytes)
inline constexpr std::string_view kBadNameTrailing =
    "Az alany neve (az eredm\xE9"
    "nyf\xE1"
    "jl nev\xE9"
    "be ker\xFC"
    "l\xF5"
    " els\xF5"
    " 39 karaktere) nem v\xE9"
    "gz\xF5"
    "dhet ponttal vagy sz\xF3"
    "k\xF6"
    "zzel."sv;
// "Az alany neve nem kezdődhet =, +, - vagy @ jellel, mert a táblázatkezelők
// képletként olvassák." (94 bytes)
inline constexpr std::string_view kBadNameFormula =
    "Az alany neve nem kezd\xF5"
    "dhet =, +, - vagy @ jellel, mert a t\xE1"
    "bl\xE1"
    "zatkezel\xF5"
    "k k\xE9"
    "pletk\xE9"
    "nt olvass\xE1"
    "k."sv;
// "Az alany neve olyan karaktert tartalmaz, amely az eredményfájl közép-európai
// (1250-es) kódlapjában nem írható le:" (113 bytes)
inline constexpr std::string_view kBadNameUnmappable =
    "Az alany neve olyan karaktert tartalmaz, amely az eredm\xE9"
    "nyf\xE1"
    "jl k\xF6"
    "z\xE9"
    "p-eur\xF3"
    "pai (1250-es) k\xF3"
    "dlapj\xE1"
    "ban nem \xED"
    "rhat\xF3"
    " le:"sv;
// "Hibás vizsgálónév" (17 bytes)
inline constexpr std::string_view kBadExperimenterCaption =
    "Hib\xE1"
    "s vizsg\xE1"
    "l\xF3"
    "n\xE9"
    "v"sv;
// "A vizsgáló neve nem tartalmazhat vezérlőkaraktert (például tabulátort)."
// (71 bytes)
inline constexpr std::string_view kBadExperimenterControl =
    "A vizsg\xE1"
    "l\xF3"
    " neve nem tartalmazhat vez\xE9"
    "rl\xF5"
    "karaktert (p\xE9"
    "ld\xE1"
    "ul tabul\xE1"
    "tort)."sv;
// "A vizsgáló neve nem kezdődhet =, +, - vagy @ jellel, mert a
// táblázatkezelők képletként olvassák." (96 bytes)
inline constexpr std::string_view kBadExperimenterFormula =
    "A vizsg\xE1"
    "l\xF3"
    " neve nem kezd\xF5"
    "dhet =, +, - vagy @ jellel, mert a t\xE1"
    "bl\xE1"
    "zatkezel\xF5"
    "k k\xE9"
    "pletk\xE9"
    "nt olvass\xE1"
    "k."sv;
// "A vizsgáló neve olyan karaktert tartalmaz, amely az eredményfájl
// közép-európai (1250-es) kódlapjában nem írható le:" (115 bytes)
inline constexpr std::string_view kBadExperimenterUnmappable =
    "A vizsg\xE1"
    "l\xF3"
    " neve olyan karaktert tartalmaz, amely az eredm\xE9"
    "nyf\xE1"
    "jl k\xF6"
    "z\xE9"
    "p-eur\xF3"
    "pai (1250-es) k\xF3"
    "dlapj\xE1"
    "ban nem \xED"
    "rhat\xF3"
    " le:"sv;
// "Hiányzó hangfájlok" (18 bytes)
inline constexpr std::string_view kMissingSoundsCaption =
    "Hi\xE1"
    "nyz\xF3"
    " hangf\xE1"
    "jlok"sv;
// "A következő hangfájlok hiányoznak a munkakönyvtárból, vagy nem olvashatók:"
// (74 bytes)
inline constexpr std::string_view kMissingSoundsIntro =
    "A k\xF6"
    "vetkez\xF5"
    " hangf\xE1"
    "jlok hi\xE1"
    "nyoznak a munkak\xF6"
    "nyvt\xE1"
    "rb\xF3"
    "l, vagy nem olvashat\xF3"
    "k:"sv;
// "A program csomagjában a hangok\ mappában van a nyolc bemutató hang
// (1.wav ... 8.wav): másolja onnan a hiányzó fájlokat a munkakönyvtárba
// (dupla kattintással indítva ez a kelora.exe mappája), vagy tegye oda a
// saját hangjait ugyanezekkel a nevekkel." (247 bytes)
inline constexpr std::string_view kMissingSoundsHint =
    "A program csomagj\xE1"
    "ban a hangok\\ mapp\xE1"
    "ban van a nyolc bemutat\xF3"
    " hang (1.wav ... 8.wav): m\xE1"
    "solja onnan a hi\xE1"
    "nyz\xF3"
    " f\xE1"
    "jlokat a munkak\xF6"
    "nyvt\xE1"
    "rba (dupla kattint\xE1"
    "ssal ind\xED"
    "tva ez a kelora.exe mapp\xE1"
    "ja), vagy tegye oda a saj\xE1"
    "t hangjait ugyanezekkel a nevekkel."sv;
// "A vizsgálat nem indult el." (26 bytes)
inline constexpr std::string_view kNotStarted =
    "A vizsg\xE1"
    "lat nem indult el."sv;
// "Az eredményfájl nem nyitható meg" (32 bytes)
inline constexpr std::string_view kOpenFailedCaption =
    "Az eredm\xE9"
    "nyf\xE1"
    "jl nem nyithat\xF3"
    " meg"sv;
// "Az eredményfájl nem nyitható meg, és nem is hozható létre:" (58 bytes)
inline constexpr std::string_view kOpenFailedIntro =
    "Az eredm\xE9"
    "nyf\xE1"
    "jl nem nyithat\xF3"
    " meg, \xE9"
    "s nem is hozhat\xF3"
    " l\xE9"
    "tre:"sv;
// "Hiányos eredményfájl" (20 bytes)
inline constexpr std::string_view kIncompleteCaption =
    "Hi\xE1"
    "nyos eredm\xE9"
    "nyf\xE1"
    "jl"sv;
// "Az eredményfájlba nem sikerült minden adatot beírni (például megtelt a
// lemez, vagy egy másik program zárolta vagy törölte a fájlt). Az eredményfájl
// hiányos:" (156 bytes)
inline constexpr std::string_view kIncompleteText =
    "Az eredm\xE9"
    "nyf\xE1"
    "jlba nem siker\xFC"
    "lt minden adatot be\xED"
    "rni (p\xE9"
    "ld\xE1"
    "ul megtelt a lemez, vagy egy m\xE1"
    "sik program z\xE1"
    "rolta vagy t\xF6"
    "r\xF6"
    "lte a f\xE1"
    "jlt). Az eredm\xE9"
    "nyf\xE1"
    "jl hi\xE1"
    "nyos:"sv;
// "Ami nem került a fájlba:" (24 bytes), before the lines still unwritten
inline constexpr std::string_view kUnwrittenLabel =
    "Ami nem ker\xFC"
    "lt a f\xE1"
    "jlba:"sv;
// "(és további " ... " sor)": how many more unwritten lines there are
inline constexpr std::string_view kUnwrittenMoreOpening =
    "(\xE9"
    "s tov\xE1"
    "bbi "sv;
inline constexpr std::string_view kUnwrittenMoreClosing = " sor)"sv;

}  // namespace kelora::texts
