// The fixed sound-name tables: General MIDI program names and the drum kits of General MIDI
// and XG. The keyboards' voice lists are data files (see PatchTables.cpp).
#include "song/PatchTablesData.h"

namespace lv::patchdata {

// The position is the program number: PatchTables copies entry i into Map[i], so index 0 gives
// "Piano 1" and index 127 gives "Gun Shot". Inserting or removing a name shifts every later
// program to a wrong name, and more than 128 names would not compile.
const std::array<const char*, 128> kGeneralMidiNames = {
    "Piano 1",     "Piano 2",      "Piano 3",     "Honky-tonk",  "E.Piano",     "E.Piano 2",
    "Harpsichord", "Clav.",        "Celesta",     "Glockenspiel", "Music Box",  "Vibraphone",
    "Marimba",     "Xylophone",    "Tubularbell", "Santur",      "Organ 1",     "Organ 2",
    "Organ 3",     "Church Org",   "Reed Organ",  "Accordion F", "Harmonica",   "Bandneon",
    "Nylon Gt.",   "Steel Gt.",    "Jazz Gt.",    "Clean Gt.",   "Muted Gt.",   "OverdriveGt",
    "Dist.Gt",     "Gt.Harmonix",  "Acoustic Bs", "Fingered Bs", "Picked Bass", "Fretless Bs",
    "Slap Bass 1", "Slap Bass 2",  "Syn.Bass 1",  "Syn.Bass 2",  "Violin",      "Viola",
    "Cello",       "Contrabass",   "Tremolo Str", "Pizz.Str.",   "Harp",        "Timpani",
    "Strings",     "SlowStrings",  "SynStrings1", "SynStrings2", "Choir Aahs",  "Voice Oohs",
    "SynVox",      "Orchest.Hit",  "Trumpet",     "Trombone",    "Tuba",        "MuteTrumpet",
    "French Horn", "Brass",        "Syn.Brass 1", "Syn.Brass 2", "Soprano Sax", "Alto Sax",
    "Tenor Sax",   "BaritoneSax",  "Oboe",        "EnglishHorn", "Bassoon",     "Clarinet",
    "Piccolo",     "Flute",        "Recorder",    "Pan Flute",   "Bottle Blow", "Shakuhachi",
    "Whistle",     "Ocarina",      "Square Wave", "Saw Wave",    "SynCalliope", "ChifferLead",
    "Charang",     "Solo Vox",     "5th Saw",     "Bass & Lead", "Fantasia",    "Warm Pad",
    "Polysynth",   "Space Voice",  "Bowed Glass", "Metal Pad",   "Halo Pad",    "Sweep Pad",
    "Ice Rain",    "Soundtrack",   "Crystal",     "Atmosphere",  "Brightness",  "Goblin",
    "Echo Drops",  "Star Theme",   "Sitar",       "Banjo",       "Shamisen",    "Koto",
    "Kalimba",     "Bag Pipe",     "Fiddle",      "Shanai",      "Tinkle Bell", "Agogo",
    "Steel Drums", "Woodblock",    "Taiko",       "Melo. Tom",   "Synth Drum",  "Reverse Cym.",
    "Gt.FretNoiz", "BreathNoise",  "Seashore",    "Bird",        "Telephone",   "Helicopter",
    "Applause",    "Gun Shot",
};

// "Powe" (sic) is kept exactly as the kit list has it.
const std::vector<KitEntry> kGeneralMidiKits = {
    {0, "Standard"}, {8, "Room"},    {16, "Powe"},   {24, "Electronic"}, {25, "TR-808"},
    {32, "Jazz"},    {40, "Brush"},  {48, "Orchestra"}, {56, "SFX"},
};

// DrumName searches this list when the bank MSB is 127, matching Patch against the program number;
// the first match wins. Order matters for the fallback: the first entry, "Standard Kit 1 (Live!)",
// answers for any unlisted program, for example 2. Every program here is below 128, so it fits the
// signed 8-bit Patch field.
const std::vector<KitEntry> kXgKits = {
    {0, "Standard Kit 1 (Live!)"}, {1, "Standard Kit 2 (Live!)"}, {4, "Hit Kit"},
    {8, "Room Kit"},               {16, "Rock Kit"},               {24, "Electro Kit"},
    {25, "Analog Kit"},            {27, "Dance Kit"},              {32, "Jazz Kit"},
    {40, "Brush Kit"},             {48, "Symphony Kit"},           {56, "HipHop Kit"},
    {57, "Break Kit"},             {58, "AnalogT8 Kit"},           {59, "AnalogT9 Kit"},
    {86, "Studio Kit (Live!)"},    {87, "Power Kit 1 (Live!)"},    {88, "Power Kit 2 (Live!)"},
    {89, "Acoustic Kit (Live!)"},  {90, "Rock Kit (Live!)"},
};

} // namespace lv::patchdata
