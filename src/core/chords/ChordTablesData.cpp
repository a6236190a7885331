// The chord vocabulary as data: every voicing written with the root C. One row per line:
// name, chord-type code, bass interval, pattern ("1" where a note sounds, position 1 = the lowest C).
//
// How the rows were chosen (the first group of the main table is the model and is kept as it was
// handed down to us):
//  - The first voicing row of a group is its leading row; its first octave is the group's head
//    pattern, from which the table builder makes the spread voicings.
//  - Voicing rows: inversions (a chord tone other than the root lowest; ninths, elevenths and
//    thirteenths are colours and never stand in the bass; close inversions before open ones),
//    root-position voicings with one tone doubled, for triads the fifth left out, inversions with a
//    doubled tone, and notes below the root that include chord tones with the root and the remaining
//    tones close above.
//  - Bass interval of a voicing row: 0 when the root is lowest or when a chord tone is lowest and every
//    tone sounds once; otherwise the distance from the lowest note up to the root.
//  - Bass rows (the octave under the root): single notes by rising bass interval; where a single note
//    would make the group another chord (its sixth, seventh or ninth, a chord in root position on the
//    bass, a tension of the chord, or under a ninth chord the fifth below the root), the neighbour pair a
//    semitone up or nothing; then those rows with chord tones above them; then chord tones alone;
//    as a last resort two notes below the root.
//  - A row is left out when the recogniser would never look its shape up (an empty octave or an octave
//    doubling on top), when an earlier row already holds the shape, or when the shape is another chord
//    in root position: a C6 inversion must not take A C E G from Am7. Rows that are neither a plain
//    root position nor a plain inversion (doublings, notes below the root, bass rows) also leave the
//    plain inversions of every other chord alone: a bass row must not take E G Bb C D from C7(9).
//  - The supplementary table holds voicings with the root high (two octaves above the lowest C, rows of
//    25 characters), with the ninth on top (27 characters), or without the root. Its bass rows are laid
//    under the group's leading row, which therefore starts low.
#include "chords/ChordTables.h"

namespace lv {
namespace {

constexpr T_StringChords kStringChords[] = {

    // C (code 0), head 100010010000: C E G; 8 spread voicings.
    // The model group, kept exactly: close position, root and third doubled, the three inversions,
    // then notes below the root with their interval in Bass. Bass rows: single notes and neighbour
    // pairs by rising interval, then with G, E, and E and G above them.
    {"C", 0, 0, "100010010000000000000000"}, // C E G
    {"C", 0, 0, "100010000000100000000000"}, // C E | C
    {"C", 0, 0, "100010000000000010000000"}, // C E | E
    {"C", 0, 0, "100000000000100010000000"}, // C | C E
    {"C", 0, 0, "000010000000100000010000"}, // E | C G
    {"C", 0, 0, "000010010000100000000000"}, // E G | C
    {"C", 0, 0, "000000010000100010000000"}, // G | C E
    {"C", 0, 5, "000000010000100000010000"}, // G | C G
    {"C", 0, 6, "000000110000100010000000"}, // Gb G | C E
    {"C", 0, 7, "000001010000100010000000"}, // F G | C E
    {"C", 0, 8, "000010010000100010000000"}, // E G | C E
    {"C", 0, 8, "000010010000100000010000"}, // E G | C G
    {"C", 0, 8, "000010000000100010000000"}, // E | C E
    {"C", 0, 9, "000100010000100010000000"}, // Eb G | C E
    {"C", 0, 10, "001100010000100010000000"}, // D Eb G | C E
    {"C", 0, 11, "011100010000100010000000"}, // Db D Eb G | C E
    {"C", 0, 11, "011000010000100010000000"}, // Db D G | C E
    {"C", 0, 9, "000110010000100000000000"}, // Eb E G | C
    {"C", 0, 10, "001110010000100000000000"}, // D Eb E G | C
    {"C", 0, 11, "011010010000100000000000"}, // Db D E G | C
    {"C", 0, 2, "000000000011"}, // Bb B under the root
    {"C", 0, 4, "000000001100"}, // Ab A under the root
    {"C", 0, 5, "000000010000"}, // G under the root
    {"C", 0, 6, "000000100000"}, // Gb under the root
    {"C", 0, 7, "000001000000"}, // F under the root
    {"C", 0, 8, "000010000000"}, // E under the root
    {"C", 0, 9, "000100000000"}, // Eb under the root
    {"C", 0, 10, "001100000000"}, // D Eb under the root
    {"C", 0, 11, "011000000000"}, // Db D under the root
    {"C", 0, 6, "000000110000"}, // Gb G under the root
    {"C", 0, 7, "000001010000"}, // F G under the root
    {"C", 0, 8, "000010010000"}, // E G under the root
    {"C", 0, 9, "000100010000"}, // Eb G under the root
    {"C", 0, 10, "001100010000"}, // D Eb G under the root
    {"C", 0, 11, "011000010000"}, // Db D G under the root
    {"C", 0, 9, "000110000000"}, // Eb E under the root
    {"C", 0, 10, "001110000000"}, // D Eb E under the root
    {"C", 0, 11, "011010000000"}, // Db D E under the root
    {"C", 0, 9, "000110010000"}, // Eb E G under the root
    {"C", 0, 10, "001110010000"}, // D Eb E G under the root
    {"C", 0, 11, "011010010000"}, // Db D E G under the root

    // C6 (code 1), head 100000010100: C G A; 8 spread voicings.
    // Tones C G A. Leading row C G A | E.
    // Bass rows: single notes below the root by rising interval; a neighbour pair a semitone up where
    // the single note would spell another chord; those rows with chord tones between them and the
    // root.
    {"C6", 1, 0, "100000010100000010000000"}, // C G A | E
    {"C6", 1, 1, "000000000001"}, // B under the root
    {"C6", 1, 2, "000000000010"}, // Bb under the root
    {"C6", 1, 4, "000000001000"}, // Ab under the root
    {"C6", 1, 5, "000000010000"}, // G under the root
    {"C6", 1, 6, "000000100000"}, // Gb under the root
    {"C6", 1, 7, "000001100000"}, // F Gb under the root
    {"C6", 1, 8, "000010000000"}, // E under the root
    {"C6", 1, 9, "000110000000"}, // Eb E under the root
    {"C6", 1, 10, "001100000000"}, // D Eb under the root
    {"C6", 1, 11, "011000000000"}, // Db D under the root
    {"C6", 1, 4, "000000001100"}, // Ab A under the root
    {"C6", 1, 5, "000000010100"}, // G A under the root
    {"C6", 1, 6, "000000100100"}, // Gb A under the root
    {"C6", 1, 7, "000001100100"}, // F Gb A under the root
    {"C6", 1, 8, "000010000100"}, // E A under the root
    {"C6", 1, 9, "000110000100"}, // Eb E A under the root
    {"C6", 1, 10, "001100000100"}, // D Eb A under the root
    {"C6", 1, 11, "011000000100"}, // Db D A under the root
    {"C6", 1, 6, "000000110000"}, // Gb G under the root
    {"C6", 1, 7, "000001110000"}, // F Gb G under the root
    {"C6", 1, 8, "000010010000"}, // E G under the root
    {"C6", 1, 9, "000110010000"}, // Eb E G under the root
    {"C6", 1, 10, "001100010000"}, // D Eb G under the root

    // C6 (code 1), head 100010010100: C E G A; 16 spread voicings.
    // Tones C E G A. Leading row C E G A.
    {"C6", 1, 0, "100010010100000000000000"}, // C E G A

    // CM7 (code 2), head 100010000001: C E B; 8 spread voicings.
    // Tones C E B. Leading row C E B. Then inversions (a chord tone other than the root lowest, never
    // a tension; every tone once); root position with one tone doubled an octave higher; inversions
    // with one tone doubled (Bass set); notes below the root that include chord tones, the root and
    // the remaining tones close above (Bass set).
    // Bass rows: single notes below the root by rising interval; a neighbour pair a semitone up where
    // the single note would spell another chord; those rows with chord tones between them and the
    // root.
    {"CM7", 2, 0, "100010000001000000000000"}, // C E B
    {"CM7", 2, 0, "000010000001100000000000"}, // E B | C
    {"CM7", 2, 0, "000000000001100010000000"}, // B | C E
    {"CM7", 2, 0, "000010000000100000000001"}, // E | C B
    {"CM7", 2, 0, "100010000001000010000000"}, // C E B | E
    {"CM7", 2, 0, "100000000001000010000001"}, // C B | E B
    {"CM7", 2, 0, "100010000000000010000001"}, // C E | E B
    {"CM7", 2, 8, "000010000000100010000001"}, // E | C E B
    {"CM7", 2, 8, "000010000001100000000001"}, // E B | C B
    {"CM7", 2, 8, "000010000001100010000000"}, // E B | C E
    {"CM7", 2, 1, "000000000001100010000001"}, // B | C E B
    {"CM7", 2, 2, "000000000011100010000000"}, // Bb B | C E
    {"CM7", 2, 3, "000000000111100010000000"}, // A Bb B | C E
    {"CM7", 2, 5, "000000010001100010000000"}, // G B | C E
    {"CM7", 2, 7, "000001000001100010000000"}, // F B | C E
    {"CM7", 2, 9, "000100000001100010000000"}, // Eb B | C E
    {"CM7", 2, 10, "001100000001100010000000"}, // D Eb B | C E
    {"CM7", 2, 1, "000000000001"}, // B under the root
    {"CM7", 2, 2, "000000000010"}, // Bb under the root
    {"CM7", 2, 3, "000000000110"}, // A Bb under the root
    {"CM7", 2, 4, "000000001100"}, // Ab A under the root
    {"CM7", 2, 5, "000000010000"}, // G under the root
    {"CM7", 2, 7, "000001000000"}, // F under the root
    {"CM7", 2, 8, "000010000000"}, // E under the root
    {"CM7", 2, 9, "000100000000"}, // Eb under the root
    {"CM7", 2, 10, "001100000000"}, // D Eb under the root
    {"CM7", 2, 11, "011000000000"}, // Db D under the root
    {"CM7", 2, 2, "000000000011"}, // Bb B under the root
    {"CM7", 2, 3, "000000000111"}, // A Bb B under the root
    {"CM7", 2, 4, "000000001101"}, // Ab A B under the root
    {"CM7", 2, 5, "000000010001"}, // G B under the root
    {"CM7", 2, 7, "000001000001"}, // F B under the root
    {"CM7", 2, 8, "000010000001"}, // E B under the root
    {"CM7", 2, 9, "000100000001"}, // Eb B under the root
    {"CM7", 2, 10, "001100000001"}, // D Eb B under the root
    {"CM7", 2, 11, "011000000001"}, // Db D B under the root

    // CM7 (code 2), head 100010010001: C E G B; 16 spread voicings.
    // Tones C E G B. Leading row C E G B. Then inversions (a chord tone other than the root lowest,
    // never a tension; every tone once); root position with one tone doubled an octave higher.
    // Bass rows: single notes below the root by rising interval; a neighbour pair a semitone up where
    // the single note would spell another chord.
    {"CM7", 2, 0, "100010010001000000000000"}, // C E G B
    {"CM7", 2, 0, "000010010001100000000000"}, // E G B | C
    {"CM7", 2, 0, "000000000001100010010000"}, // B | C E G
    {"CM7", 2, 0, "000010000000100000010001"}, // E | C G B
    {"CM7", 2, 0, "000010010000100000000001"}, // E G | C B
    {"CM7", 2, 0, "000010000001100000010000"}, // E B | C G
    {"CM7", 2, 0, "100010010001000010000000"}, // C E G B | E
    {"CM7", 2, 0, "100010010001000000010000"}, // C E G B | G
    {"CM7", 2, 1, "000000000001"}, // B under the root
    {"CM7", 2, 2, "000000000010"}, // Bb under the root
    {"CM7", 2, 3, "000000000110"}, // A Bb under the root
    {"CM7", 2, 4, "000000001000"}, // Ab under the root
    {"CM7", 2, 5, "000000010000"}, // G under the root
    {"CM7", 2, 7, "000001000000"}, // F under the root
    {"CM7", 2, 8, "000010000000"}, // E under the root

    // CM7(#11) (code 3), head 100010110001: C E Gb G B; 17 spread voicings.
    // Tones C E Gb G B. Leading row C E Gb G B. Then inversions (a chord tone other than the root
    // lowest, never a tension; every tone once).
    // Bass rows: single notes below the root by rising interval.
    {"CM7(#11)", 3, 0, "100010110001000000000000"}, // C E Gb G B
    {"CM7(#11)", 3, 0, "000010110001100000000000"}, // E Gb G B | C
    {"CM7(#11)", 3, 0, "000000010001100010100000"}, // G B | C E Gb
    {"CM7(#11)", 3, 0, "000000000001100010110000"}, // B | C E Gb G
    {"CM7(#11)", 3, 0, "000010000000100000110001"}, // E | C Gb G B
    {"CM7(#11)", 3, 0, "000010100000100000010001"}, // E Gb | C G B
    {"CM7(#11)", 3, 0, "000010010000100000100001"}, // E G | C Gb B
    {"CM7(#11)", 3, 0, "000010000001100000110000"}, // E B | C Gb G
    {"CM7(#11)", 3, 0, "000010110000100000000001"}, // E Gb G | C B
    {"CM7(#11)", 3, 0, "000010100001100000010000"}, // E Gb B | C G
    {"CM7(#11)", 3, 0, "000010010001100000100000"}, // E G B | C Gb
    {"CM7(#11)", 3, 0, "000000010000100010100001"}, // G | C E Gb B
    {"CM7(#11)", 3, 1, "000000000001"}, // B under the root
    {"CM7(#11)", 3, 2, "000000000010"}, // Bb under the root
    {"CM7(#11)", 3, 3, "000000000100"}, // A under the root
    {"CM7(#11)", 3, 4, "000000001000"}, // Ab under the root
    {"CM7(#11)", 3, 5, "000000010000"}, // G under the root
    {"CM7(#11)", 3, 7, "000001000000"}, // F under the root
    {"CM7(#11)", 3, 8, "000010000000"}, // E under the root
    {"CM7(#11)", 3, 9, "000100000000"}, // Eb under the root
    {"CM7(#11)", 3, 10, "001000000000"}, // D under the root

    // CM7(#11) (code 3), head 101010100001: C D E Gb B; 17 spread voicings.
    // Tones C D E Gb B. Leading row C D E Gb B. Then inversions (a chord tone other than the root
    // lowest, never a tension; every tone once).
    // Bass rows: single notes below the root by rising interval.
    {"CM7(#11)", 3, 0, "101010100001000000000000"}, // C D E Gb B
    {"CM7(#11)", 3, 0, "001010100001100000000000"}, // D E Gb B | C
    {"CM7(#11)", 3, 0, "000010100001101000000000"}, // E Gb B | C D
    {"CM7(#11)", 3, 0, "000000000001101010100000"}, // B | C D E Gb
    {"CM7(#11)", 3, 0, "001000000000100010100001"}, // D | C E Gb B
    {"CM7(#11)", 3, 0, "001010000000100000100001"}, // D E | C Gb B
    {"CM7(#11)", 3, 0, "001000100000100010000001"}, // D Gb | C E B
    {"CM7(#11)", 3, 0, "001000000001100010100000"}, // D B | C E Gb
    {"CM7(#11)", 3, 0, "001010100000100000000001"}, // D E Gb | C B
    {"CM7(#11)", 3, 0, "001010000001100000100000"}, // D E B | C Gb
    {"CM7(#11)", 3, 0, "001000100001100010000000"}, // D Gb B | C E
    {"CM7(#11)", 3, 0, "000010000000101000100001"}, // E | C D Gb B
    {"CM7(#11)", 3, 0, "000010100000101000000001"}, // E Gb | C D B
    {"CM7(#11)", 3, 1, "000000000001"}, // B under the root
    {"CM7(#11)", 3, 2, "000000000010"}, // Bb under the root
    {"CM7(#11)", 3, 3, "000000000100"}, // A under the root
    {"CM7(#11)", 3, 4, "000000001000"}, // Ab under the root
    {"CM7(#11)", 3, 5, "000000010000"}, // G under the root
    {"CM7(#11)", 3, 7, "000001000000"}, // F under the root
    {"CM7(#11)", 3, 8, "000010000000"}, // E under the root
    {"CM7(#11)", 3, 9, "000100000000"}, // Eb under the root

    // CM7(#11) (code 3), head 101010110001: C D E Gb G B; 33 spread voicings.
    // Tones C D E Gb G B. Leading row C D E Gb G B. Then inversions (a chord tone other than the root
    // lowest, never a tension; every tone once).
    {"CM7(#11)", 3, 0, "101010110001000000000000"}, // C D E Gb G B
    {"CM7(#11)", 3, 0, "001010110001100000000000"}, // D E Gb G B | C
    {"CM7(#11)", 3, 0, "000010110001101000000000"}, // E Gb G B | C D
    {"CM7(#11)", 3, 0, "000000010001101010100000"}, // G B | C D E Gb
    {"CM7(#11)", 3, 0, "000000000001101010110000"}, // B | C D E Gb G
    {"CM7(#11)", 3, 0, "001010000000100000110001"}, // D E | C Gb G B

    // C9 (code 4), head 101010010000: C D E G; 16 spread voicings.
    // Tones C D E G. Leading row C D E G. Then inversions (a chord tone other than the root lowest,
    // never a tension; every tone once); root position with one tone doubled an octave higher.
    // Bass rows: a neighbour pair a semitone up where the single note would spell another chord;
    // single notes below the root by rising interval.
    {"C9", 4, 0, "101010010000000000000000"}, // C D E G
    {"C9", 4, 0, "000010010000101000000000"}, // E G | C D
    {"C9", 4, 0, "000000010000101010000000"}, // G | C D E
    {"C9", 4, 0, "000010000000101000010000"}, // E | C D G
    {"C9", 4, 0, "101010010000001000000000"}, // C D E G | D
    {"C9", 4, 0, "101010010000000010000000"}, // C D E G | E
    {"C9", 4, 0, "100010010000001010000000"}, // C E G | D E
    {"C9", 4, 0, "100010010000001000010000"}, // C E G | D G
    {"C9", 4, 0, "101000010000001010000000"}, // C D G | D E
    {"C9", 4, 2, "000000000011"}, // Bb B under the root
    {"C9", 4, 3, "000000000110"}, // A Bb under the root
    {"C9", 4, 4, "000000001000"}, // Ab under the root
    {"C9", 4, 5, "000000010000"}, // G under the root
    {"C9", 4, 6, "000000100000"}, // Gb under the root
    {"C9", 4, 8, "000010000000"}, // E under the root

    // CM7(9) (code 5), head 101010000001: C D E B; 16 spread voicings.
    // Tones C D E B. Leading row C D E B. Then inversions (a chord tone other than the root lowest,
    // never a tension; every tone once); root position with one tone doubled an octave higher.
    // Bass rows: single notes below the root by rising interval; a neighbour pair a semitone up where
    // the single note would spell another chord.
    {"CM7(9)", 5, 0, "101010000001000000000000"}, // C D E B
    {"CM7(9)", 5, 0, "000010000001101000000000"}, // E B | C D
    {"CM7(9)", 5, 0, "000000000001101010000000"}, // B | C D E
    {"CM7(9)", 5, 0, "000010000000101000000001"}, // E | C D B
    {"CM7(9)", 5, 0, "101010000001001000000000"}, // C D E B | D
    {"CM7(9)", 5, 0, "101010000001000010000000"}, // C D E B | E
    {"CM7(9)", 5, 0, "100010000001001010000000"}, // C E B | D E
    {"CM7(9)", 5, 0, "100010000001001000000001"}, // C E B | D B
    {"CM7(9)", 5, 1, "000000000001"}, // B under the root
    {"CM7(9)", 5, 2, "000000000010"}, // Bb under the root
    {"CM7(9)", 5, 5, "000000010000"}, // G under the root
    {"CM7(9)", 5, 8, "000010000000"}, // E under the root
    {"CM7(9)", 5, 9, "000100000000"}, // Eb under the root
    {"CM7(9)", 5, 11, "011000000000"}, // Db D under the root

    // CM7(9) (code 5), head 101010010001: C D E G B; 17 spread voicings.
    // Tones C D E G B. Leading row C D E G B. Then inversions (a chord tone other than the root
    // lowest, never a tension; every tone once); root position with one tone doubled an octave higher.
    // Bass rows: single notes below the root by rising interval; a neighbour pair a semitone up where
    // the single note would spell another chord; those rows with chord tones between them and the
    // root.
    {"CM7(9)", 5, 0, "101010010001000000000000"}, // C D E G B
    {"CM7(9)", 5, 0, "000010010001101000000000"}, // E G B | C D
    {"CM7(9)", 5, 0, "000000010001101010000000"}, // G B | C D E
    {"CM7(9)", 5, 0, "000000000001101010010000"}, // B | C D E G
    {"CM7(9)", 5, 0, "000010000000101000010001"}, // E | C D G B
    {"CM7(9)", 5, 0, "000010010000101000000001"}, // E G | C D B
    {"CM7(9)", 5, 0, "000010000001101000010000"}, // E B | C D G
    {"CM7(9)", 5, 0, "101010010001001000000000"}, // C D E G B | D
    {"CM7(9)", 5, 0, "101010010001000010000000"}, // C D E G B | E
    {"CM7(9)", 5, 0, "101010010001000000010000"}, // C D E G B | G
    {"CM7(9)", 5, 0, "100010010001101000000000"}, // C E G B | C D
    {"CM7(9)", 5, 0, "100010010001001010000000"}, // C E G B | D E
    {"CM7(9)", 5, 0, "100010010001001000010000"}, // C E G B | D G
    {"CM7(9)", 5, 0, "100010010001001000000001"}, // C E G B | D B
    {"CM7(9)", 5, 1, "000000000001"}, // B under the root
    {"CM7(9)", 5, 2, "000000000010"}, // Bb under the root
    {"CM7(9)", 5, 4, "000000001000"}, // Ab under the root
    {"CM7(9)", 5, 5, "000000010000"}, // G under the root
    {"CM7(9)", 5, 8, "000010000000"}, // E under the root
    {"CM7(9)", 5, 9, "000100000000"}, // Eb under the root
    {"CM7(9)", 5, 11, "011000000000"}, // Db D under the root
    {"CM7(9)", 5, 2, "000000000011"}, // Bb B under the root
    {"CM7(9)", 5, 3, "000000000101"}, // A B under the root
    {"CM7(9)", 5, 4, "000000001001"}, // Ab B under the root

    // C6(9) (code 6), head 101010000100: C D E A; 16 spread voicings.
    // Tones C D E A. Leading row C D E A. Then inversions (a chord tone other than the root lowest,
    // never a tension; every tone once).
    {"C6(9)", 6, 0, "101010000100000000000000"}, // C D E A
    {"C6(9)", 6, 0, "000010000100101000000000"}, // E A | C D
    {"C6(9)", 6, 0, "000010000000101000000100"}, // E | C D A

    // Caug (code 7), head 100010001000: C E Ab; 8 spread voicings.
    // Tones C E Ab. Leading row C E Ab.
    {"Caug", 7, 0, "100010001000000000000000"}, // C E Ab

    // C6(9) (code 6), head 101010010100: C D E G A; 17 spread voicings.
    // Tones C D E G A. Leading row C D E G A.
    {"C6(9)", 6, 0, "101010010100000000000000"}, // C D E G A

    // Cm (code 8), head 100100000000: C Eb; no spread voicings, so its bass rows add nothing.
    // Tones C Eb G. Leading row C Eb | C G. Then root position with every tone once, close and open
    // (the group has no spread voicings); inversions (a chord tone other than the root lowest, never a
    // tension; every tone once); root position with one tone doubled an octave higher.
    // Bass rows: a neighbour pair a semitone up where the single note would spell another chord;
    // single notes below the root by rising interval.
    {"Cm", 8, 0, "100100000000100000010000"}, // C Eb | C G
    {"Cm", 8, 0, "100100010000000000000000"}, // C Eb G
    {"Cm", 8, 0, "000100000000100000010000"}, // Eb | C G
    {"Cm", 8, 0, "000100010000100000000000"}, // Eb G | C
    {"Cm", 8, 0, "000000010000100100000000"}, // G | C Eb
    {"Cm", 8, 0, "100000010000000100000000"}, // C G | Eb
    {"Cm", 8, 0, "100100010000100000000000"}, // C Eb G | C
    {"Cm", 8, 0, "100000010000100100000000"}, // C G | C Eb
    {"Cm", 8, 0, "100000000000100100010000"}, // C | C Eb G
    {"Cm", 8, 2, "000000000011"}, // Bb B under the root
    {"Cm", 8, 3, "000000000110"}, // A Bb under the root
    {"Cm", 8, 4, "000000001100"}, // Ab A under the root
    {"Cm", 8, 5, "000000010000"}, // G under the root
    {"Cm", 8, 6, "000000110000"}, // Gb G under the root
    {"Cm", 8, 7, "000001000000"}, // F under the root
    {"Cm", 8, 8, "000010000000"}, // E under the root
    {"Cm", 8, 9, "000100000000"}, // Eb under the root
    {"Cm", 8, 10, "001000000000"}, // D under the root

    // Cm6 (code 9), head 100100000100: C Eb A; 8 spread voicings.
    // Tones C Eb A. Leading row C Eb A.
    // Bass rows: single notes below the root by rising interval; a neighbour pair a semitone up where
    // the single note would spell another chord.
    {"Cm6", 9, 0, "100100000100000000000000"}, // C Eb A
    {"Cm6", 9, 2, "000000000010"}, // Bb under the root
    {"Cm6", 9, 3, "000000000110"}, // A Bb under the root
    {"Cm6", 9, 4, "000000001000"}, // Ab under the root

    // Cm6 (code 9), head 100100010100: C Eb G A; 16 spread voicings.
    // Tones C Eb G A. Leading row C Eb G A.
    {"Cm6", 9, 0, "100100010100000000000000"}, // C Eb G A

    // Cm7 (code 10), head 100100000010: C Eb Bb; 8 spread voicings.
    // Tones C Eb Bb. Leading row C Eb Bb. Then inversions (a chord tone other than the root lowest,
    // never a tension; every tone once); root position with one tone doubled an octave higher;
    // inversions with one tone doubled (Bass set); notes below the root that include chord tones, the
    // root and the remaining tones close above (Bass set).
    // Bass rows: single notes below the root by rising interval; a neighbour pair a semitone up where
    // the single note would spell another chord; those rows with chord tones between them and the
    // root.
    {"Cm7", 10, 0, "100100000010000000000000"}, // C Eb Bb
    {"Cm7", 10, 0, "000000000010100100000000"}, // Bb | C Eb
    {"Cm7", 10, 0, "100100000010000100000000"}, // C Eb Bb | Eb
    {"Cm7", 10, 0, "100000000010000100000010"}, // C Bb | Eb Bb
    {"Cm7", 10, 0, "100100000000000100000010"}, // C Eb | Eb Bb
    {"Cm7", 10, 9, "000100000010100000000010"}, // Eb Bb | C Bb
    {"Cm7", 10, 2, "000000000010100100000010"}, // Bb | C Eb Bb
    {"Cm7", 10, 3, "000000000110100100000000"}, // A Bb | C Eb
    {"Cm7", 10, 4, "000000001110100100000000"}, // Ab A Bb | C Eb
    {"Cm7", 10, 1, "000000000001"}, // B under the root
    {"Cm7", 10, 2, "000000000010"}, // Bb under the root
    {"Cm7", 10, 3, "000000000100"}, // A under the root
    {"Cm7", 10, 4, "000000001100"}, // Ab A under the root
    {"Cm7", 10, 6, "000000110000"}, // Gb G under the root
    {"Cm7", 10, 7, "000001100000"}, // F Gb under the root
    {"Cm7", 10, 8, "000011000000"}, // E F under the root
    {"Cm7", 10, 11, "011000000000"}, // Db D under the root
    {"Cm7", 10, 3, "000000000110"}, // A Bb under the root
    {"Cm7", 10, 4, "000000001110"}, // Ab A Bb under the root
    {"Cm7", 10, 5, "000000010010"}, // G Bb under the root
    {"Cm7", 10, 6, "000000110010"}, // Gb G Bb under the root
    {"Cm7", 10, 7, "000001100010"}, // F Gb Bb under the root
    {"Cm7", 10, 8, "000011000010"}, // E F Bb under the root
    {"Cm7", 10, 9, "000100000010"}, // Eb Bb under the root
    {"Cm7", 10, 11, "011000000010"}, // Db D Bb under the root

    // Cm7 (code 10), head 100100010010: C Eb G Bb; 16 spread voicings.
    // Tones C Eb G Bb. Leading row C Eb G Bb. Then inversions (a chord tone other than the root
    // lowest, never a tension; every tone once); root position with one tone doubled an octave higher.
    // Bass rows: single notes below the root by rising interval.
    {"Cm7", 10, 0, "100100010010000000000000"}, // C Eb G Bb
    {"Cm7", 10, 0, "000000010010100100000000"}, // G Bb | C Eb
    {"Cm7", 10, 0, "000000000010100100010000"}, // Bb | C Eb G
    {"Cm7", 10, 0, "000000010000100100000010"}, // G | C Eb Bb
    {"Cm7", 10, 0, "100100010010000100000000"}, // C Eb G Bb | Eb
    {"Cm7", 10, 2, "000000000010"}, // Bb under the root

    // Cm7(b5) (code 11), head 100100100010: C Eb Gb Bb; 16 spread voicings.
    // Tones C Eb Gb Bb. Leading row C Eb Gb Bb. Then inversions (a chord tone other than the root
    // lowest, never a tension; every tone once).
    // Bass rows: single notes below the root by rising interval.
    {"Cm7(b5)", 11, 0, "100100100010000000000000"}, // C Eb Gb Bb
    {"Cm7(b5)", 11, 0, "000000100010100100000000"}, // Gb Bb | C Eb
    {"Cm7(b5)", 11, 0, "000000000010100100100000"}, // Bb | C Eb Gb
    {"Cm7(b5)", 11, 0, "000000100000100100000010"}, // Gb | C Eb Bb
    {"Cm7(b5)", 11, 1, "000000000001"}, // B under the root
    {"Cm7(b5)", 11, 2, "000000000010"}, // Bb under the root
    {"Cm7(b5)", 11, 3, "000000000100"}, // A under the root

    // Cm(9) (code 12), head 101100010000: C D Eb G; 16 spread voicings.
    // Tones C D Eb G. Leading row C D Eb G. Then inversions (a chord tone other than the root lowest,
    // never a tension; every tone once); root position with one tone doubled an octave higher.
    // Bass rows: a neighbour pair a semitone up where the single note would spell another chord;
    // single notes below the root by rising interval.
    {"Cm(9)", 12, 0, "101100010000000000000000"}, // C D Eb G
    {"Cm(9)", 12, 0, "000100010000101000000000"}, // Eb G | C D
    {"Cm(9)", 12, 0, "000000010000101100000000"}, // G | C D Eb
    {"Cm(9)", 12, 0, "000100000000101000010000"}, // Eb | C D G
    {"Cm(9)", 12, 0, "101100010000001000000000"}, // C D Eb G | D
    {"Cm(9)", 12, 0, "101100010000000100000000"}, // C D Eb G | Eb
    {"Cm(9)", 12, 0, "100100010000001100000000"}, // C Eb G | D Eb
    {"Cm(9)", 12, 0, "100100010000001000010000"}, // C Eb G | D G
    {"Cm(9)", 12, 2, "000000000011"}, // Bb B under the root
    {"Cm(9)", 12, 3, "000000000100"}, // A under the root
    {"Cm(9)", 12, 4, "000000001100"}, // Ab A under the root
    {"Cm(9)", 12, 5, "000000010000"}, // G under the root
    {"Cm(9)", 12, 6, "000000100000"}, // Gb under the root
    {"Cm(9)", 12, 8, "000010000000"}, // E under the root

    // Cm7(9) (code 13), head 101100000010: C D Eb Bb; 16 spread voicings.
    // Tones C D Eb Bb. Leading row C D Eb Bb. Then inversions (a chord tone other than the root
    // lowest, never a tension; every tone once); root position with one tone doubled an octave higher.
    // Bass rows: single notes below the root by rising interval.
    {"Cm7(9)", 13, 0, "101100000010000000000000"}, // C D Eb Bb
    {"Cm7(9)", 13, 0, "000100000010101000000000"}, // Eb Bb | C D
    {"Cm7(9)", 13, 0, "000000000010101100000000"}, // Bb | C D Eb
    {"Cm7(9)", 13, 0, "000100000000101000000010"}, // Eb | C D Bb
    {"Cm7(9)", 13, 0, "101100000010001000000000"}, // C D Eb Bb | D
    {"Cm7(9)", 13, 0, "101100000010000100000000"}, // C D Eb Bb | Eb
    {"Cm7(9)", 13, 0, "100100000010001100000000"}, // C Eb Bb | D Eb
    {"Cm7(9)", 13, 0, "100100000010001000000010"}, // C Eb Bb | D Bb
    {"Cm7(9)", 13, 1, "000000000001"}, // B under the root
    {"Cm7(9)", 13, 2, "000000000010"}, // Bb under the root
    {"Cm7(9)", 13, 3, "000000000100"}, // A under the root
    {"Cm7(9)", 13, 4, "000000001000"}, // Ab under the root
    {"Cm7(9)", 13, 5, "000000010000"}, // G under the root
    {"Cm7(9)", 13, 6, "000000100000"}, // Gb under the root

    // Cm7(9) (code 13), head 101100010010: C D Eb G Bb; 17 spread voicings.
    // Tones C D Eb G Bb. Leading row C D Eb G Bb. Then inversions (a chord tone other than the root
    // lowest, never a tension; every tone once); root position with one tone doubled an octave higher.
    // Bass rows: single notes below the root by rising interval; a neighbour pair a semitone up where
    // the single note would spell another chord; those rows with chord tones between them and the
    // root.
    {"Cm7(9)", 13, 0, "101100010010000000000000"}, // C D Eb G Bb
    {"Cm7(9)", 13, 0, "000100010010101000000000"}, // Eb G Bb | C D
    {"Cm7(9)", 13, 0, "000000010010101100000000"}, // G Bb | C D Eb
    {"Cm7(9)", 13, 0, "000000000010101100010000"}, // Bb | C D Eb G
    {"Cm7(9)", 13, 0, "000100000000101000010010"}, // Eb | C D G Bb
    {"Cm7(9)", 13, 0, "000100010000101000000010"}, // Eb G | C D Bb
    {"Cm7(9)", 13, 0, "000100000010101000010000"}, // Eb Bb | C D G
    {"Cm7(9)", 13, 0, "101100010010001000000000"}, // C D Eb G Bb | D
    {"Cm7(9)", 13, 0, "101100010010000100000000"}, // C D Eb G Bb | Eb
    {"Cm7(9)", 13, 0, "101100010010000000010000"}, // C D Eb G Bb | G
    {"Cm7(9)", 13, 0, "100100010010101000000000"}, // C Eb G Bb | C D
    {"Cm7(9)", 13, 0, "100100010010001100000000"}, // C Eb G Bb | D Eb
    {"Cm7(9)", 13, 0, "100100010010001000010000"}, // C Eb G Bb | D G
    {"Cm7(9)", 13, 0, "100100010010001000000010"}, // C Eb G Bb | D Bb
    {"Cm7(9)", 13, 0, "101000010010100100000000"}, // C D G Bb | C Eb
    {"Cm7(9)", 13, 1, "000000000001"}, // B under the root
    {"Cm7(9)", 13, 2, "000000000010"}, // Bb under the root
    {"Cm7(9)", 13, 3, "000000000100"}, // A under the root
    {"Cm7(9)", 13, 5, "000000010000"}, // G under the root
    {"Cm7(9)", 13, 6, "000000100000"}, // Gb under the root
    {"Cm7(9)", 13, 8, "000010000000"}, // E under the root
    {"Cm7(9)", 13, 9, "000100000000"}, // Eb under the root
    {"Cm7(9)", 13, 11, "011000000000"}, // Db D under the root
    {"Cm7(9)", 13, 3, "000000000110"}, // A Bb under the root
    {"Cm7(9)", 13, 4, "000000001010"}, // Ab Bb under the root

    // Cm7(11) (code 14), head 100101010000: C Eb F G; 16 spread voicings.
    // Tones C Eb F G. Leading row C Eb F G. Then root position with one tone doubled an octave higher.
    // Bass rows: single notes below the root by rising interval.
    {"Cm7(11)", 14, 0, "100101010000000000000000"}, // C Eb F G
    {"Cm7(11)", 14, 0, "100101010000000100000000"}, // C Eb F G | Eb
    {"Cm7(11)", 14, 0, "100101010000000001000000"}, // C Eb F G | F
    {"Cm7(11)", 14, 0, "100001010000000101000000"}, // C F G | Eb F
    {"Cm7(11)", 14, 0, "100001010000000100010000"}, // C F G | Eb G
    {"Cm7(11)", 14, 1, "000000000001"}, // B under the root
    {"Cm7(11)", 14, 5, "000000010000"}, // G under the root
    {"Cm7(11)", 14, 6, "000000100000"}, // Gb under the root

    // Cm7(11) (code 14), head 101101010000: C D Eb F G; 17 spread voicings.
    // Tones C D Eb F G. Leading row C D Eb F G. Then inversions (a chord tone other than the root
    // lowest, never a tension; every tone once).
    // Bass rows: single notes below the root by rising interval.
    {"Cm7(11)", 14, 0, "101101010000000000000000"}, // C D Eb F G
    {"Cm7(11)", 14, 0, "001101010000100000000000"}, // D Eb F G | C
    {"Cm7(11)", 14, 0, "000101010000101000000000"}, // Eb F G | C D
    {"Cm7(11)", 14, 0, "000000010000101101000000"}, // G | C D Eb F
    {"Cm7(11)", 14, 0, "001000000000100101010000"}, // D | C Eb F G
    {"Cm7(11)", 14, 0, "001100000000100001010000"}, // D Eb | C F G
    {"Cm7(11)", 14, 0, "001001000000100100010000"}, // D F | C Eb G
    {"Cm7(11)", 14, 0, "001000010000100101000000"}, // D G | C Eb F
    {"Cm7(11)", 14, 1, "000000000001"}, // B under the root
    {"Cm7(11)", 14, 2, "000000000010"}, // Bb under the root
    {"Cm7(11)", 14, 3, "000000000100"}, // A under the root
    {"Cm7(11)", 14, 4, "000000001000"}, // Ab under the root
    {"Cm7(11)", 14, 5, "000000010000"}, // G under the root
    {"Cm7(11)", 14, 6, "000000100000"}, // Gb under the root

    // Cm7(11) (code 14), head 100101010010: C Eb F G Bb; 17 spread voicings.
    // Tones C Eb F G Bb. Leading row C Eb F G Bb. Then inversions (a chord tone other than the root
    // lowest, never a tension; every tone once); root position with one tone doubled an octave higher.
    // Bass rows: single notes below the root by rising interval.
    {"Cm7(11)", 14, 0, "100101010010000000000000"}, // C Eb F G Bb
    {"Cm7(11)", 14, 0, "000000010010100101000000"}, // G Bb | C Eb F
    {"Cm7(11)", 14, 0, "000000000010100101010000"}, // Bb | C Eb F G
    {"Cm7(11)", 14, 0, "000000010000100101000010"}, // G | C Eb F Bb
    {"Cm7(11)", 14, 0, "100101010010000100000000"}, // C Eb F G Bb | Eb
    {"Cm7(11)", 14, 0, "100101010010000001000000"}, // C Eb F G Bb | F
    {"Cm7(11)", 14, 0, "100101010010000000010000"}, // C Eb F G Bb | G
    {"Cm7(11)", 14, 0, "100001010010100100000000"}, // C F G Bb | C Eb
    {"Cm7(11)", 14, 1, "000000000001"}, // B under the root
    {"Cm7(11)", 14, 2, "000000000010"}, // Bb under the root
    {"Cm7(11)", 14, 3, "000000000100"}, // A under the root
    {"Cm7(11)", 14, 5, "000000010000"}, // G under the root
    {"Cm7(11)", 14, 6, "000000100000"}, // Gb under the root
    {"Cm7(11)", 14, 8, "000010000000"}, // E under the root

    // Cm7(11) (code 14), head 101101010010: C D Eb F G Bb; 33 spread voicings.
    // Tones C D Eb F G Bb. Leading row C D Eb F G Bb. Then inversions (a chord tone other than the
    // root lowest, never a tension; every tone once).
    {"Cm7(11)", 14, 0, "101101010010000000000000"}, // C D Eb F G Bb
    {"Cm7(11)", 14, 0, "001101010010100000000000"}, // D Eb F G Bb | C
    {"Cm7(11)", 14, 0, "000101010010101000000000"}, // Eb F G Bb | C D
    {"Cm7(11)", 14, 0, "000000010010101101000000"}, // G Bb | C D Eb F
    {"Cm7(11)", 14, 0, "001000000000100101010010"}, // D | C Eb F G Bb
    {"Cm7(11)", 14, 0, "001100000000100001010010"}, // D Eb | C F G Bb

    // CmM7 (code 15), head 100100000001: C Eb B; 8 spread voicings.
    // Tones C Eb B. Leading row C Eb B. Then inversions (a chord tone other than the root lowest,
    // never a tension; every tone once); root position with one tone doubled an octave higher;
    // inversions with one tone doubled (Bass set); notes below the root that include chord tones, the
    // root and the remaining tones close above (Bass set).
    // Bass rows: single notes below the root by rising interval; a neighbour pair a semitone up where
    // the single note would spell another chord; those rows with chord tones between them and the
    // root.
    {"CmM7", 15, 0, "100100000001000000000000"}, // C Eb B
    {"CmM7", 15, 0, "000100000001100000000000"}, // Eb B | C
    {"CmM7", 15, 0, "000000000001100100000000"}, // B | C Eb
    {"CmM7", 15, 0, "000100000000100000000001"}, // Eb | C B
    {"CmM7", 15, 0, "100100000001000100000000"}, // C Eb B | Eb
    {"CmM7", 15, 0, "100000000001000100000001"}, // C B | Eb B
    {"CmM7", 15, 0, "100100000000000100000001"}, // C Eb | Eb B
    {"CmM7", 15, 9, "000100000000100100000001"}, // Eb | C Eb B
    {"CmM7", 15, 9, "000100000001100000000001"}, // Eb B | C B
    {"CmM7", 15, 9, "000100000001100100000000"}, // Eb B | C Eb
    {"CmM7", 15, 1, "000000000001100100000001"}, // B | C Eb B
    {"CmM7", 15, 2, "000000000011100100000000"}, // Bb B | C Eb
    {"CmM7", 15, 4, "000000001001100100000000"}, // Ab B | C Eb
    {"CmM7", 15, 5, "000000010001100100000000"}, // G B | C Eb
    {"CmM7", 15, 1, "000000000001"}, // B under the root
    {"CmM7", 15, 2, "000000000010"}, // Bb under the root
    {"CmM7", 15, 3, "000000000100"}, // A under the root
    {"CmM7", 15, 4, "000000001000"}, // Ab under the root
    {"CmM7", 15, 5, "000000010000"}, // G under the root
    {"CmM7", 15, 6, "000000110000"}, // Gb G under the root
    {"CmM7", 15, 7, "000001000000"}, // F under the root
    {"CmM7", 15, 8, "000010000000"}, // E under the root
    {"CmM7", 15, 9, "000100000000"}, // Eb under the root
    {"CmM7", 15, 11, "011000000000"}, // Db D under the root
    {"CmM7", 15, 2, "000000000011"}, // Bb B under the root
    {"CmM7", 15, 3, "000000000101"}, // A B under the root
    {"CmM7", 15, 4, "000000001001"}, // Ab B under the root
    {"CmM7", 15, 5, "000000010001"}, // G B under the root
    {"CmM7", 15, 6, "000000110001"}, // Gb G B under the root
    {"CmM7", 15, 7, "000001000001"}, // F B under the root
    {"CmM7", 15, 8, "000010000001"}, // E B under the root
    {"CmM7", 15, 9, "000100000001"}, // Eb B under the root
    {"CmM7", 15, 11, "011000000001"}, // Db D B under the root
    {"CmM7", 15, 11, "011100000000"}, // Db D Eb under the root

    // CmM7 (code 15), head 100100010001: C Eb G B; 16 spread voicings.
    // Tones C Eb G B. Leading row C Eb G B. Then inversions (a chord tone other than the root lowest,
    // never a tension; every tone once); root position with one tone doubled an octave higher.
    // Bass rows: single notes below the root by rising interval.
    {"CmM7", 15, 0, "100100010001000000000000"}, // C Eb G B
    {"CmM7", 15, 0, "000100010001100000000000"}, // Eb G B | C
    {"CmM7", 15, 0, "000000000001100100010000"}, // B | C Eb G
    {"CmM7", 15, 0, "000100000000100000010001"}, // Eb | C G B
    {"CmM7", 15, 0, "000100010000100000000001"}, // Eb G | C B
    {"CmM7", 15, 0, "000100000001100000010000"}, // Eb B | C G
    {"CmM7", 15, 0, "100100010001000100000000"}, // C Eb G B | Eb
    {"CmM7", 15, 0, "100100010001000000010000"}, // C Eb G B | G
    {"CmM7", 15, 1, "000000000001"}, // B under the root
    {"CmM7", 15, 2, "000000000010"}, // Bb under the root
    {"CmM7", 15, 3, "000000000100"}, // A under the root
    {"CmM7", 15, 4, "000000001000"}, // Ab under the root
    {"CmM7", 15, 5, "000000010000"}, // G under the root
    {"CmM7", 15, 6, "000000100000"}, // Gb under the root

    // CmM7(9) (code 16), head 101100000001: C D Eb B; 16 spread voicings.
    // Tones C D Eb B. Leading row C D Eb B. Then inversions (a chord tone other than the root lowest,
    // never a tension; every tone once); root position with one tone doubled an octave higher.
    // Bass rows: single notes below the root by rising interval.
    {"CmM7(9)", 16, 0, "101100000001000000000000"}, // C D Eb B
    {"CmM7(9)", 16, 0, "000100000001101000000000"}, // Eb B | C D
    {"CmM7(9)", 16, 0, "000000000001101100000000"}, // B | C D Eb
    {"CmM7(9)", 16, 0, "000100000000101000000001"}, // Eb | C D B
    {"CmM7(9)", 16, 0, "101100000001001000000000"}, // C D Eb B | D
    {"CmM7(9)", 16, 0, "101100000001000100000000"}, // C D Eb B | Eb
    {"CmM7(9)", 16, 0, "100100000001001100000000"}, // C Eb B | D Eb
    {"CmM7(9)", 16, 0, "100100000001001000000001"}, // C Eb B | D B
    {"CmM7(9)", 16, 1, "000000000001"}, // B under the root
    {"CmM7(9)", 16, 2, "000000000010"}, // Bb under the root
    {"CmM7(9)", 16, 3, "000000000100"}, // A under the root
    {"CmM7(9)", 16, 4, "000000001000"}, // Ab under the root
    {"CmM7(9)", 16, 5, "000000010000"}, // G under the root
    {"CmM7(9)", 16, 6, "000000100000"}, // Gb under the root

    // CmM7(9) (code 16), head 101100010001: C D Eb G B; 17 spread voicings.
    // Tones C D Eb G B. Leading row C D Eb G B. Then inversions (a chord tone other than the root
    // lowest, never a tension; every tone once); root position with one tone doubled an octave higher.
    // Bass rows: single notes below the root by rising interval; a neighbour pair a semitone up where
    // the single note would spell another chord; those rows with chord tones between them and the
    // root.
    {"CmM7(9)", 16, 0, "101100010001000000000000"}, // C D Eb G B
    {"CmM7(9)", 16, 0, "000100010001101000000000"}, // Eb G B | C D
    {"CmM7(9)", 16, 0, "000000010001101100000000"}, // G B | C D Eb
    {"CmM7(9)", 16, 0, "000000000001101100010000"}, // B | C D Eb G
    {"CmM7(9)", 16, 0, "000100000000101000010001"}, // Eb | C D G B
    {"CmM7(9)", 16, 0, "000100010000101000000001"}, // Eb G | C D B
    {"CmM7(9)", 16, 0, "000100000001101000010000"}, // Eb B | C D G
    {"CmM7(9)", 16, 0, "101100010001001000000000"}, // C D Eb G B | D
    {"CmM7(9)", 16, 0, "101100010001000100000000"}, // C D Eb G B | Eb
    {"CmM7(9)", 16, 0, "101100010001000000010000"}, // C D Eb G B | G
    {"CmM7(9)", 16, 0, "100100010001101000000000"}, // C Eb G B | C D
    {"CmM7(9)", 16, 0, "100100010001001100000000"}, // C Eb G B | D Eb
    {"CmM7(9)", 16, 0, "100100010001001000010000"}, // C Eb G B | D G
    {"CmM7(9)", 16, 0, "100100010001001000000001"}, // C Eb G B | D B
    {"CmM7(9)", 16, 0, "101000010001100100000000"}, // C D G B | C Eb
    {"CmM7(9)", 16, 1, "000000000001"}, // B under the root
    {"CmM7(9)", 16, 2, "000000000010"}, // Bb under the root
    {"CmM7(9)", 16, 3, "000000000100"}, // A under the root
    {"CmM7(9)", 16, 4, "000000001000"}, // Ab under the root
    {"CmM7(9)", 16, 5, "000000010000"}, // G under the root
    {"CmM7(9)", 16, 6, "000000100000"}, // Gb under the root
    {"CmM7(9)", 16, 8, "000010000000"}, // E under the root
    {"CmM7(9)", 16, 9, "000100000000"}, // Eb under the root
    {"CmM7(9)", 16, 11, "011000000000"}, // Db D under the root
    {"CmM7(9)", 16, 2, "000000000011"}, // Bb B under the root

    // Cdim (code 17), head 100100100000: C Eb Gb; 8 spread voicings.
    // Tones C Eb Gb. Leading row C Eb Gb. Then inversions (a chord tone other than the root lowest,
    // never a tension; every tone once); root position with one tone doubled an octave higher.
    // Bass rows: a neighbour pair a semitone up where the single note would spell another chord;
    // single notes below the root by rising interval; those rows with chord tones between them and the
    // root.
    {"Cdim", 17, 0, "100100100000000000000000"}, // C Eb Gb
    {"Cdim", 17, 0, "000000100000100100000000"}, // Gb | C Eb
    {"Cdim", 17, 0, "100100100000000100000000"}, // C Eb Gb | Eb
    {"Cdim", 17, 2, "000000000011"}, // Bb B under the root
    {"Cdim", 17, 3, "000000000110"}, // A Bb under the root
    {"Cdim", 17, 5, "000000010000"}, // G under the root
    {"Cdim", 17, 6, "000000100000"}, // Gb under the root
    {"Cdim", 17, 7, "000001000000"}, // F under the root
    {"Cdim", 17, 8, "000010000000"}, // E under the root
    {"Cdim", 17, 11, "011000000000"}, // Db D under the root
    {"Cdim", 17, 7, "000001100000"}, // F Gb under the root
    {"Cdim", 17, 8, "000010100000"}, // E Gb under the root
    {"Cdim", 17, 9, "000100100000"}, // Eb Gb under the root
    {"Cdim", 17, 10, "001000100000"}, // D Gb under the root
    {"Cdim", 17, 11, "011000100000"}, // Db D Gb under the root
    {"Cdim", 17, 10, "001100000000"}, // D Eb under the root
    {"Cdim", 17, 11, "011100000000"}, // Db D Eb under the root
    {"Cdim", 17, 10, "001100100000"}, // D Eb Gb under the root

    // Cdim7 (code 18), head 100100100100: C Eb Gb A; 16 spread voicings.
    // Tones C Eb Gb A. Leading row C Eb Gb A.
    {"Cdim7", 18, 0, "100100100100000000000000"}, // C Eb Gb A

    // C7 (code 19), head 100010000010: C E Bb; 8 spread voicings.
    // Tones C E Bb. Leading row C E Bb. Then inversions (a chord tone other than the root lowest,
    // never a tension; every tone once); root position with one tone doubled an octave higher;
    // inversions with one tone doubled (Bass set); notes below the root that include chord tones, the
    // root and the remaining tones close above (Bass set).
    // Bass rows: single notes below the root by rising interval; a neighbour pair a semitone up where
    // the single note would spell another chord; those rows with chord tones between them and the
    // root.
    {"C7", 19, 0, "100010000010000000000000"}, // C E Bb
    {"C7", 19, 0, "000010000010100000000000"}, // E Bb | C
    {"C7", 19, 0, "000000000010100010000000"}, // Bb | C E
    {"C7", 19, 0, "000010000000100000000010"}, // E | C Bb
    {"C7", 19, 0, "100010000010000010000000"}, // C E Bb | E
    {"C7", 19, 0, "100000000010000010000010"}, // C Bb | E Bb
    {"C7", 19, 0, "100010000000000010000010"}, // C E | E Bb
    {"C7", 19, 8, "000010000000100010000010"}, // E | C E Bb
    {"C7", 19, 8, "000010000010100000000010"}, // E Bb | C Bb
    {"C7", 19, 8, "000010000010100010000000"}, // E Bb | C E
    {"C7", 19, 2, "000000000010100010000010"}, // Bb | C E Bb
    {"C7", 19, 4, "000000001110100010000000"}, // Ab A Bb | C E
    {"C7", 19, 5, "000000010010100010000000"}, // G Bb | C E
    {"C7", 19, 1, "000000000001"}, // B under the root
    {"C7", 19, 2, "000000000010"}, // Bb under the root
    {"C7", 19, 4, "000000001100"}, // Ab A under the root
    {"C7", 19, 5, "000000010000"}, // G under the root
    {"C7", 19, 7, "000001000000"}, // F under the root
    {"C7", 19, 8, "000010000000"}, // E under the root
    {"C7", 19, 10, "001100000000"}, // D Eb under the root
    {"C7", 19, 11, "011000000000"}, // Db D under the root
    {"C7", 19, 4, "000000001110"}, // Ab A Bb under the root
    {"C7", 19, 5, "000000010010"}, // G Bb under the root
    {"C7", 19, 7, "000001000010"}, // F Bb under the root
    {"C7", 19, 8, "000010000010"}, // E Bb under the root

    // C7 (code 19), head 100000010010: C G Bb; 8 spread voicings.
    // Tones C G Bb. Leading row C G Bb. Then inversions (a chord tone other than the root lowest,
    // never a tension; every tone once); root position with one tone doubled an octave higher;
    // inversions with one tone doubled (Bass set); notes below the root that include chord tones, the
    // root and the remaining tones close above (Bass set).
    // Bass rows: single notes below the root by rising interval; a neighbour pair a semitone up where
    // the single note would spell another chord; those rows with chord tones between them and the
    // root.
    {"C7", 19, 0, "100000010010000000000000"}, // C G Bb
    {"C7", 19, 0, "000000010010100000000000"}, // G Bb | C
    {"C7", 19, 0, "000000000010100000010000"}, // Bb | C G
    {"C7", 19, 0, "000000010000100000000010"}, // G | C Bb
    {"C7", 19, 0, "100000010010000000010000"}, // C G Bb | G
    {"C7", 19, 0, "100000000010000000010010"}, // C Bb | G Bb
    {"C7", 19, 0, "100000010000000000010010"}, // C G | G Bb
    {"C7", 19, 5, "000000010000100000010010"}, // G | C G Bb
    {"C7", 19, 5, "000000010010100000000010"}, // G Bb | C Bb
    {"C7", 19, 5, "000000010010100000010000"}, // G Bb | C G
    {"C7", 19, 2, "000000000010100000010010"}, // Bb | C G Bb
    {"C7", 19, 3, "000000000110100000010000"}, // A Bb | C G
    {"C7", 19, 6, "000000100010100000010000"}, // Gb Bb | C G
    {"C7", 19, 7, "000001100010100000010000"}, // F Gb Bb | C G
    {"C7", 19, 8, "000010000010100000010000"}, // E Bb | C G
    {"C7", 19, 11, "011000000010100000010000"}, // Db D Bb | C G
    {"C7", 19, 6, "000000110000100000000010"}, // Gb G | C Bb
    {"C7", 19, 7, "000001110000100000000010"}, // F Gb G | C Bb
    {"C7", 19, 1, "000000000001"}, // B under the root
    {"C7", 19, 2, "000000000010"}, // Bb under the root
    {"C7", 19, 3, "000000000100"}, // A under the root
    {"C7", 19, 5, "000000010000"}, // G under the root
    {"C7", 19, 6, "000000100000"}, // Gb under the root
    {"C7", 19, 7, "000001100000"}, // F Gb under the root
    {"C7", 19, 8, "000010000000"}, // E under the root
    {"C7", 19, 10, "001000000000"}, // D under the root
    {"C7", 19, 11, "011000000000"}, // Db D under the root
    {"C7", 19, 3, "000000000110"}, // A Bb under the root
    {"C7", 19, 5, "000000010010"}, // G Bb under the root
    {"C7", 19, 6, "000000100010"}, // Gb Bb under the root
    {"C7", 19, 7, "000001100010"}, // F Gb Bb under the root
    {"C7", 19, 8, "000010000010"}, // E Bb under the root
    {"C7", 19, 10, "001000000010"}, // D Bb under the root
    {"C7", 19, 11, "011000000010"}, // Db D Bb under the root
    {"C7", 19, 6, "000000110000"}, // Gb G under the root
    {"C7", 19, 7, "000001110000"}, // F Gb G under the root
    {"C7", 19, 8, "000010010000"}, // E G under the root

    // C7 (code 19), head 100010010010: C E G Bb; 16 spread voicings.
    // Tones C E G Bb. Leading row C E G Bb. Then inversions (a chord tone other than the root lowest,
    // never a tension; every tone once); root position with one tone doubled an octave higher.
    // Bass rows: single notes below the root by rising interval; a neighbour pair a semitone up where
    // the single note would spell another chord.
    {"C7", 19, 0, "100010010010000000000000"}, // C E G Bb
    {"C7", 19, 0, "000010010000100000000010"}, // E G | C Bb
    {"C7", 19, 0, "100010010010000010000000"}, // C E G Bb | E
    {"C7", 19, 0, "100010010010000000010000"}, // C E G Bb | G
    {"C7", 19, 0, "100000010010000010010000"}, // C G Bb | E G
    {"C7", 19, 0, "100000010010000010000010"}, // C G Bb | E Bb
    {"C7", 19, 0, "100010000010000010010000"}, // C E Bb | E G
    {"C7", 19, 0, "100010000010000000010010"}, // C E Bb | G Bb
    {"C7", 19, 1, "000000000001"}, // B under the root
    {"C7", 19, 2, "000000000010"}, // Bb under the root
    {"C7", 19, 4, "000000001100"}, // Ab A under the root
    {"C7", 19, 5, "000000010000"}, // G under the root
    {"C7", 19, 7, "000001000000"}, // F under the root
    {"C7", 19, 8, "000010000000"}, // E under the root

    // C7 (code 19), head 000000000010: Bb; no spread voicings, so its bass rows add nothing.
    // Voicings with the seventh directly below the root (B flat C), the third always present,
    // the fifth and seventh below or above.
    {"C7", 19, 0, "000000000010100010010000"}, // Bb | C E G
    {"C7", 19, 5, "000000010010100010010000"}, // G Bb | C E G
    {"C7", 19, 5, "000000010010100010010010"}, // G Bb | C E G Bb
    {"C7", 19, 8, "000010000010100010010000"}, // E Bb | C E G
    {"C7", 19, 8, "000010000010100010010010"}, // E Bb | C E G Bb
    {"C7", 19, 0, "000010010010100000000000"}, // E G Bb | C
    {"C7", 19, 8, "000010010010100010010000"}, // E G Bb | C E G
    {"C7", 19, 8, "000010010010100010000000"}, // E G Bb | C E
    {"C7", 19, 8, "000010010010100000010000"}, // E G Bb | C G
    {"C7", 19, 8, "000010010010100010010010"}, // E G Bb | C E G Bb

    // C7sus4 (code 20), head 100001010010: C F G Bb; 16 spread voicings.
    // Tones C F G Bb. Leading row C F G Bb. Then inversions (a chord tone other than the root lowest,
    // never a tension; every tone once).
    // Bass rows: single notes below the root by rising interval.
    {"C7sus4", 20, 0, "100001010010000000000000"}, // C F G Bb
    {"C7sus4", 20, 0, "000001010010100000000000"}, // F G Bb | C
    {"C7sus4", 20, 0, "000000010010100001000000"}, // G Bb | C F
    {"C7sus4", 20, 0, "000000000010100001010000"}, // Bb | C F G
    {"C7sus4", 20, 1, "000000000001"}, // B under the root
    {"C7sus4", 20, 2, "000000000010"}, // Bb under the root
    {"C7sus4", 20, 3, "000000000100"}, // A under the root
    {"C7sus4", 20, 5, "000000010000"}, // G under the root
    {"C7sus4", 20, 6, "000000100000"}, // Gb under the root
    {"C7sus4", 20, 7, "000001000000"}, // F under the root

    // C7(9) (code 22), head 000010000010: E Bb; no spread voicings, so its bass rows add nothing.
    // Rootless: third, seventh and ninth, the fifth optional, lowest note the third or seventh.
    // Bass rows: single notes below the root by rising interval; a neighbour pair a semitone up where
    // the single note would spell another chord; those rows with chord tones between them and the
    // root; chord tones alone under the root; two notes below the root, by rising interval.
    {"C7(9)", 22, 0, "000010000010001000000000"}, // E Bb | D
    {"C7(9)", 22, 0, "000010000000001000000010"}, // E | D Bb
    {"C7(9)", 22, 8, "000010000010001010000000"}, // E Bb | D E
    {"C7(9)", 22, 8, "000010000010001000000010"}, // E Bb | D Bb
    {"C7(9)", 22, 1, "000000000001"}, // B under the root
    {"C7(9)", 22, 2, "000000000010"}, // Bb under the root
    {"C7(9)", 22, 3, "000000000100"}, // A under the root
    {"C7(9)", 22, 4, "000000001000"}, // Ab under the root
    {"C7(9)", 22, 8, "000010000000"}, // E under the root
    {"C7(9)", 22, 9, "000100000000"}, // Eb under the root
    {"C7(9)", 22, 11, "011000000000"}, // Db D under the root
    {"C7(9)", 22, 3, "000000000110"}, // A Bb under the root
    {"C7(9)", 22, 4, "000000001010"}, // Ab Bb under the root
    {"C7(9)", 22, 5, "000000010010"}, // G Bb under the root
    {"C7(9)", 22, 8, "000010000010"}, // E Bb under the root
    {"C7(9)", 22, 9, "000100000010"}, // Eb Bb under the root
    {"C7(9)", 22, 11, "011000000010"}, // Db D Bb under the root
    {"C7(9)", 22, 9, "000110000000"}, // Eb E under the root
    {"C7(9)", 22, 11, "011010000000"}, // Db D E under the root
    {"C7(9)", 22, 9, "000110000010"}, // Eb E Bb under the root
    {"C7(9)", 22, 11, "011010000010"}, // Db D E Bb under the root
    {"C7(9)", 22, 10, "001000000000"}, // D under the root
    {"C7(9)", 22, 10, "001000000010"}, // D Bb under the root
    {"C7(9)", 22, 10, "001010000000"}, // D E under the root
    {"C7(9)", 22, 10, "001010000010"}, // D E Bb under the root
    {"C7(9)", 22, 11, "010100000000"}, // Db Eb under the root
    {"C7(9)", 22, 11, "010010000000"}, // Db E under the root
    {"C7(9)", 22, 11, "010001000000"}, // Db F under the root

    // C7(9) (code 22), head 101010000010: C D E Bb; 16 spread voicings.
    // Tones C D E Bb. Leading row C D E Bb. Then inversions (a chord tone other than the root lowest,
    // never a tension; every tone once); root position with one tone doubled an octave higher.
    // Bass rows: single notes below the root by rising interval; a neighbour pair a semitone up where
    // the single note would spell another chord.
    {"C7(9)", 22, 0, "101010000010000000000000"}, // C D E Bb
    {"C7(9)", 22, 0, "000010000010101000000000"}, // E Bb | C D
    {"C7(9)", 22, 0, "000000000010101010000000"}, // Bb | C D E
    {"C7(9)", 22, 0, "000010000000101000000010"}, // E | C D Bb
    {"C7(9)", 22, 0, "101010000010001000000000"}, // C D E Bb | D
    {"C7(9)", 22, 0, "101010000010000010000000"}, // C D E Bb | E
    {"C7(9)", 22, 0, "100010000010001010000000"}, // C E Bb | D E
    {"C7(9)", 22, 0, "100010000010001000000010"}, // C E Bb | D Bb
    {"C7(9)", 22, 1, "000000000001"}, // B under the root
    {"C7(9)", 22, 2, "000000000010"}, // Bb under the root
    {"C7(9)", 22, 3, "000000000100"}, // A under the root
    {"C7(9)", 22, 4, "000000001000"}, // Ab under the root
    {"C7(9)", 22, 5, "000000010000"}, // G under the root
    {"C7(9)", 22, 8, "000010000000"}, // E under the root
    {"C7(9)", 22, 9, "000100000000"}, // Eb under the root
    {"C7(9)", 22, 11, "011000000000"}, // Db D under the root

    // C7(9) (code 22), head 101010010010: C D E G Bb; 17 spread voicings.
    // Tones C D E G Bb. Leading row C D E G Bb. Then inversions (a chord tone other than the root
    // lowest, never a tension; every tone once); root position with one tone doubled an octave higher.
    // Bass rows: single notes below the root by rising interval; a neighbour pair a semitone up where
    // the single note would spell another chord; those rows with chord tones between them and the
    // root.
    {"C7(9)", 22, 0, "101010010010000000000000"}, // C D E G Bb
    {"C7(9)", 22, 0, "000010010010101000000000"}, // E G Bb | C D
    {"C7(9)", 22, 0, "000000010010101010000000"}, // G Bb | C D E
    {"C7(9)", 22, 0, "000000000010101010010000"}, // Bb | C D E G
    {"C7(9)", 22, 0, "000010000000101000010010"}, // E | C D G Bb
    {"C7(9)", 22, 0, "000010010000101000000010"}, // E G | C D Bb
    {"C7(9)", 22, 0, "000010000010101000010000"}, // E Bb | C D G
    {"C7(9)", 22, 0, "101010010010001000000000"}, // C D E G Bb | D
    {"C7(9)", 22, 0, "101010010010000010000000"}, // C D E G Bb | E
    {"C7(9)", 22, 0, "101010010010000000010000"}, // C D E G Bb | G
    {"C7(9)", 22, 0, "100010010010101000000000"}, // C E G Bb | C D
    {"C7(9)", 22, 0, "100010010010001010000000"}, // C E G Bb | D E
    {"C7(9)", 22, 0, "100010010010001000010000"}, // C E G Bb | D G
    {"C7(9)", 22, 0, "100010010010001000000010"}, // C E G Bb | D Bb
    {"C7(9)", 22, 0, "101000010010100010000000"}, // C D G Bb | C E
    {"C7(9)", 22, 1, "000000000001"}, // B under the root
    {"C7(9)", 22, 2, "000000000010"}, // Bb under the root
    {"C7(9)", 22, 3, "000000000100"}, // A under the root
    {"C7(9)", 22, 4, "000000001000"}, // Ab under the root
    {"C7(9)", 22, 5, "000000010000"}, // G under the root
    {"C7(9)", 22, 8, "000010000000"}, // E under the root
    {"C7(9)", 22, 9, "000100000000"}, // Eb under the root
    {"C7(9)", 22, 11, "011000000000"}, // Db D under the root
    {"C7(9)", 22, 3, "000000000110"}, // A Bb under the root
    {"C7(9)", 22, 4, "000000001010"}, // Ab Bb under the root

    // C7(#11) (code 23), head 100010110010: C E Gb G Bb; 17 spread voicings.
    // Tones C E Gb G Bb. Leading row C E Gb G Bb. Then inversions (a chord tone other than the root
    // lowest, never a tension; every tone once); root position with one tone doubled an octave higher.
    // Bass rows: single notes below the root by rising interval; a neighbour pair a semitone up where
    // the single note would spell another chord.
    {"C7(#11)", 23, 0, "100010110010000000000000"}, // C E Gb G Bb
    {"C7(#11)", 23, 0, "000010110010100000000000"}, // E Gb G Bb | C
    {"C7(#11)", 23, 0, "000000010010100010100000"}, // G Bb | C E Gb
    {"C7(#11)", 23, 0, "000000000010100010110000"}, // Bb | C E Gb G
    {"C7(#11)", 23, 0, "000010000000100000110010"}, // E | C Gb G Bb
    {"C7(#11)", 23, 0, "000010100000100000010010"}, // E Gb | C G Bb
    {"C7(#11)", 23, 0, "000010010000100000100010"}, // E G | C Gb Bb
    {"C7(#11)", 23, 0, "000010000010100000110000"}, // E Bb | C Gb G
    {"C7(#11)", 23, 0, "000010110000100000000010"}, // E Gb G | C Bb
    {"C7(#11)", 23, 0, "000010100010100000010000"}, // E Gb Bb | C G
    {"C7(#11)", 23, 0, "000010010010100000100000"}, // E G Bb | C Gb
    {"C7(#11)", 23, 0, "000000010000100010100010"}, // G | C E Gb Bb
    {"C7(#11)", 23, 0, "100010110010000010000000"}, // C E Gb G Bb | E
    {"C7(#11)", 23, 0, "100010110010000000100000"}, // C E Gb G Bb | Gb
    {"C7(#11)", 23, 0, "100010110010000000010000"}, // C E Gb G Bb | G
    {"C7(#11)", 23, 1, "000000000001"}, // B under the root
    {"C7(#11)", 23, 2, "000000000010"}, // Bb under the root
    {"C7(#11)", 23, 3, "000000000100"}, // A under the root
    {"C7(#11)", 23, 4, "000000001000"}, // Ab under the root
    {"C7(#11)", 23, 5, "000000010000"}, // G under the root
    {"C7(#11)", 23, 7, "000001000000"}, // F under the root
    {"C7(#11)", 23, 8, "000010000000"}, // E under the root
    {"C7(#11)", 23, 9, "000100000000"}, // Eb under the root
    {"C7(#11)", 23, 10, "001000000000"}, // D under the root
    {"C7(#11)", 23, 11, "011000000000"}, // Db D under the root

    // C7(#11) (code 23), head 101010100010: C D E Gb Bb; 17 spread voicings.
    // Tones C D E Gb Bb. Leading row C D E Gb Bb. Then inversions (a chord tone other than the root
    // lowest, never a tension; every tone once); root position with one tone doubled an octave higher.
    // Bass rows: single notes below the root by rising interval; a neighbour pair a semitone up where
    // the single note would spell another chord.
    {"C7(#11)", 23, 0, "101010100010000000000000"}, // C D E Gb Bb
    {"C7(#11)", 23, 0, "001010100010100000000000"}, // D E Gb Bb | C
    {"C7(#11)", 23, 0, "000010100010101000000000"}, // E Gb Bb | C D
    {"C7(#11)", 23, 0, "000000000010101010100000"}, // Bb | C D E Gb
    {"C7(#11)", 23, 0, "001000000000100010100010"}, // D | C E Gb Bb
    {"C7(#11)", 23, 0, "001010000000100000100010"}, // D E | C Gb Bb
    {"C7(#11)", 23, 0, "001000100000100010000010"}, // D Gb | C E Bb
    {"C7(#11)", 23, 0, "001000000010100010100000"}, // D Bb | C E Gb
    {"C7(#11)", 23, 0, "001010100000100000000010"}, // D E Gb | C Bb
    {"C7(#11)", 23, 0, "001010000010100000100000"}, // D E Bb | C Gb
    {"C7(#11)", 23, 0, "001000100010100010000000"}, // D Gb Bb | C E
    {"C7(#11)", 23, 0, "000010000000101000100010"}, // E | C D Gb Bb
    {"C7(#11)", 23, 0, "000010100000101000000010"}, // E Gb | C D Bb
    {"C7(#11)", 23, 0, "000010000010101000100000"}, // E Bb | C D Gb
    {"C7(#11)", 23, 0, "101010100010001000000000"}, // C D E Gb Bb | D
    {"C7(#11)", 23, 1, "000000000001"}, // B under the root
    {"C7(#11)", 23, 2, "000000000010"}, // Bb under the root
    {"C7(#11)", 23, 3, "000000000100"}, // A under the root
    {"C7(#11)", 23, 4, "000000001000"}, // Ab under the root
    {"C7(#11)", 23, 5, "000000010000"}, // G under the root
    {"C7(#11)", 23, 7, "000001000000"}, // F under the root
    {"C7(#11)", 23, 8, "000010000000"}, // E under the root
    {"C7(#11)", 23, 9, "000100000000"}, // Eb under the root
    {"C7(#11)", 23, 10, "001000000000"}, // D under the root
    {"C7(#11)", 23, 11, "011000000000"}, // Db D under the root

    // C7(#11) (code 23), head 101010110010: C D E Gb G Bb; 33 spread voicings.
    // Tones C D E Gb G Bb. Leading row C D E Gb G Bb. Then inversions (a chord tone other than the
    // root lowest, never a tension; every tone once).
    {"C7(#11)", 23, 0, "101010110010000000000000"}, // C D E Gb G Bb
    {"C7(#11)", 23, 0, "001010110010100000000000"}, // D E Gb G Bb | C
    {"C7(#11)", 23, 0, "000010110010101000000000"}, // E Gb G Bb | C D
    {"C7(#11)", 23, 0, "000000010010101010100000"}, // G Bb | C D E Gb
    {"C7(#11)", 23, 0, "000000000010101010110000"}, // Bb | C D E Gb G
    {"C7(#11)", 23, 0, "001010000000100000110010"}, // D E | C Gb G Bb

    // C7(13) (code 24), head 100010000110: C E A Bb; 16 spread voicings.
    // Tones C E A Bb. Leading row C E A Bb. Then inversions (a chord tone other than the root lowest,
    // never a tension; every tone once).
    // Bass rows: single notes below the root by rising interval; a neighbour pair a semitone up where
    // the single note would spell another chord; those rows with chord tones between them and the
    // root.
    {"C7(13)", 24, 0, "100010000110000000000000"}, // C E A Bb
    {"C7(13)", 24, 0, "000010000110100000000000"}, // E A Bb | C
    {"C7(13)", 24, 0, "000000000010100010000100"}, // Bb | C E A
    {"C7(13)", 24, 0, "000010000000100000000110"}, // E | C A Bb
    {"C7(13)", 24, 1, "000000000001"}, // B under the root
    {"C7(13)", 24, 2, "000000000010"}, // Bb under the root
    {"C7(13)", 24, 4, "000000001000"}, // Ab under the root
    {"C7(13)", 24, 5, "000000010000"}, // G under the root
    {"C7(13)", 24, 6, "000000100000"}, // Gb under the root
    {"C7(13)", 24, 7, "000001000000"}, // F under the root
    {"C7(13)", 24, 8, "000010000000"}, // E under the root
    {"C7(13)", 24, 9, "000100000000"}, // Eb under the root
    {"C7(13)", 24, 10, "001000000000"}, // D under the root
    {"C7(13)", 24, 11, "011000000000"}, // Db D under the root
    {"C7(13)", 24, 4, "000000001010"}, // Ab Bb under the root
    {"C7(13)", 24, 5, "000000010010"}, // G Bb under the root
    {"C7(13)", 24, 6, "000000100010"}, // Gb Bb under the root
    {"C7(13)", 24, 7, "000001000010"}, // F Bb under the root
    {"C7(13)", 24, 8, "000010000010"}, // E Bb under the root
    {"C7(13)", 24, 9, "000100000010"}, // Eb Bb under the root
    {"C7(13)", 24, 10, "001000000010"}, // D Bb under the root
    {"C7(13)", 24, 11, "011000000010"}, // Db D Bb under the root
    {"C7(13)", 24, 4, "000000001100"}, // Ab A under the root
    {"C7(13)", 24, 5, "000000010100"}, // G A under the root
    {"C7(13)", 24, 6, "000000100100"}, // Gb A under the root
    {"C7(13)", 24, 7, "000001000100"}, // F A under the root
    {"C7(13)", 24, 8, "000010000100"}, // E A under the root
    {"C7(13)", 24, 9, "000100000100"}, // Eb A under the root
    {"C7(13)", 24, 10, "001000000100"}, // D A under the root
    {"C7(13)", 24, 11, "011000000100"}, // Db D A under the root
    {"C7(13)", 24, 9, "000110000000"}, // Eb E under the root

    // C7(13) (code 24), head 100010010110: C E G A Bb; 17 spread voicings.
    // Tones C E G A Bb. Leading row C E G A Bb. Then inversions (a chord tone other than the root
    // lowest, never a tension; every tone once); root position with one tone doubled an octave higher.
    // Bass rows: single notes below the root by rising interval; a neighbour pair a semitone up where
    // the single note would spell another chord.
    {"C7(13)", 24, 0, "100010010110000000000000"}, // C E G A Bb
    {"C7(13)", 24, 0, "000010010110100000000000"}, // E G A Bb | C
    {"C7(13)", 24, 0, "000000010110100010000000"}, // G A Bb | C E
    {"C7(13)", 24, 0, "000000000010100010010100"}, // Bb | C E G A
    {"C7(13)", 24, 0, "000010000000100000010110"}, // E | C G A Bb
    {"C7(13)", 24, 0, "000010010000100000000110"}, // E G | C A Bb
    {"C7(13)", 24, 0, "000010000100100000010010"}, // E A | C G Bb
    {"C7(13)", 24, 0, "000010000010100000010100"}, // E Bb | C G A
    {"C7(13)", 24, 0, "000010010100100000000010"}, // E G A | C Bb
    {"C7(13)", 24, 0, "000010010010100000000100"}, // E G Bb | C A
    {"C7(13)", 24, 0, "000010000110100000010000"}, // E A Bb | C G
    {"C7(13)", 24, 0, "000000010100100010000010"}, // G A | C E Bb
    {"C7(13)", 24, 0, "000000010010100010000100"}, // G Bb | C E A
    {"C7(13)", 24, 0, "100010010110000010000000"}, // C E G A Bb | E
    {"C7(13)", 24, 0, "100010010110000000010000"}, // C E G A Bb | G
    {"C7(13)", 24, 1, "000000000001"}, // B under the root
    {"C7(13)", 24, 2, "000000000010"}, // Bb under the root
    {"C7(13)", 24, 4, "000000001000"}, // Ab under the root
    {"C7(13)", 24, 5, "000000010000"}, // G under the root
    {"C7(13)", 24, 6, "000000100000"}, // Gb under the root
    {"C7(13)", 24, 7, "000001000000"}, // F under the root
    {"C7(13)", 24, 8, "000010000000"}, // E under the root
    {"C7(13)", 24, 9, "000100000000"}, // Eb under the root
    {"C7(13)", 24, 10, "001000000000"}, // D under the root
    {"C7(13)", 24, 11, "011000000000"}, // Db D under the root

    // C7(b5) (code 21), head 100010100010: C E Gb Bb; 16 spread voicings.
    // Tones C E Gb Bb. Leading row C E Gb Bb. Then inversions (a chord tone other than the root
    // lowest, never a tension; every tone once).
    // Bass rows: single notes below the root by rising interval.
    {"C7(b5)", 21, 0, "100010100010000000000000"}, // C E Gb Bb
    {"C7(b5)", 21, 0, "000010100010100000000000"}, // E Gb Bb | C
    {"C7(b5)", 21, 1, "000000000001"}, // B under the root

    // C7(b9) (code 25), head 110010000010: C Db E Bb; 16 spread voicings.
    // Tones C Db E Bb. Leading row C Db E Bb. Then inversions (a chord tone other than the root
    // lowest, never a tension; every tone once); root position with one tone doubled an octave higher.
    // Bass rows: single notes below the root by rising interval; a neighbour pair a semitone up where
    // the single note would spell another chord.
    {"C7(b9)", 25, 0, "110010000010000000000000"}, // C Db E Bb
    {"C7(b9)", 25, 0, "000010000010110000000000"}, // E Bb | C Db
    {"C7(b9)", 25, 0, "000000000010110010000000"}, // Bb | C Db E
    {"C7(b9)", 25, 0, "000010000000110000000010"}, // E | C Db Bb
    {"C7(b9)", 25, 0, "110010000010010000000000"}, // C Db E Bb | Db
    {"C7(b9)", 25, 0, "110010000010000010000000"}, // C Db E Bb | E
    {"C7(b9)", 25, 0, "100010000010010000000010"}, // C E Bb | Db Bb
    {"C7(b9)", 25, 0, "110000000010000010000010"}, // C Db Bb | E Bb
    {"C7(b9)", 25, 1, "000000000001"}, // B under the root
    {"C7(b9)", 25, 2, "000000000010"}, // Bb under the root
    {"C7(b9)", 25, 3, "000000000100"}, // A under the root
    {"C7(b9)", 25, 4, "000000001000"}, // Ab under the root
    {"C7(b9)", 25, 5, "000000010000"}, // G under the root
    {"C7(b9)", 25, 6, "000000110000"}, // Gb G under the root
    {"C7(b9)", 25, 7, "000001000000"}, // F under the root

    // C7(b9) (code 25), head 110010010010: C Db E G Bb; 17 spread voicings.
    // Tones C Db E G Bb. Leading row C Db E G Bb. Then inversions (a chord tone other than the root
    // lowest, never a tension; every tone once); root position with one tone doubled an octave higher.
    // Bass rows: single notes below the root by rising interval.
    {"C7(b9)", 25, 0, "110010010010000000000000"}, // C Db E G Bb
    {"C7(b9)", 25, 0, "000010010010110000000000"}, // E G Bb | C Db
    {"C7(b9)", 25, 0, "000000010010110010000000"}, // G Bb | C Db E
    {"C7(b9)", 25, 0, "000000000010110010010000"}, // Bb | C Db E G
    {"C7(b9)", 25, 0, "000010000000110000010010"}, // E | C Db G Bb
    {"C7(b9)", 25, 0, "000010010000110000000010"}, // E G | C Db Bb
    {"C7(b9)", 25, 0, "000010000010110000010000"}, // E Bb | C Db G
    {"C7(b9)", 25, 0, "110010010010010000000000"}, // C Db E G Bb | Db
    {"C7(b9)", 25, 0, "110010010010000010000000"}, // C Db E G Bb | E
    {"C7(b9)", 25, 0, "110010010010000000010000"}, // C Db E G Bb | G
    {"C7(b9)", 25, 0, "100010010010110000000000"}, // C E G Bb | C Db
    {"C7(b9)", 25, 0, "100010010010010010000000"}, // C E G Bb | Db E
    {"C7(b9)", 25, 0, "100010010010010000010000"}, // C E G Bb | Db G
    {"C7(b9)", 25, 0, "100010010010010000000010"}, // C E G Bb | Db Bb
    {"C7(b9)", 25, 0, "110000010010100010000000"}, // C Db G Bb | C E
    {"C7(b9)", 25, 1, "000000000001"}, // B under the root
    {"C7(b9)", 25, 2, "000000000010"}, // Bb under the root
    {"C7(b9)", 25, 3, "000000000100"}, // A under the root
    {"C7(b9)", 25, 4, "000000001000"}, // Ab under the root
    {"C7(b9)", 25, 5, "000000010000"}, // G under the root
    {"C7(b9)", 25, 6, "000000100000"}, // Gb under the root
    {"C7(b9)", 25, 7, "000001000000"}, // F under the root
    {"C7(b9)", 25, 8, "000010000000"}, // E under the root
    {"C7(b9)", 25, 9, "000100000000"}, // Eb under the root
    {"C7(b9)", 25, 10, "001000000000"}, // D under the root

    // C7(b13) (code 26), head 100010011010: C E G Ab Bb; 17 spread voicings.
    // Tones C E G Ab Bb. Leading row C E G Ab Bb. Then inversions (a chord tone other than the root
    // lowest, never a tension; every tone once); root position with one tone doubled an octave higher.
    // Bass rows: single notes below the root by rising interval; a neighbour pair a semitone up where
    // the single note would spell another chord.
    {"C7(b13)", 26, 0, "100010011010000000000000"}, // C E G Ab Bb
    {"C7(b13)", 26, 0, "000010011010100000000000"}, // E G Ab Bb | C
    {"C7(b13)", 26, 0, "000000011010100010000000"}, // G Ab Bb | C E
    {"C7(b13)", 26, 0, "000000000010100010011000"}, // Bb | C E G Ab
    {"C7(b13)", 26, 0, "000010000000100000011010"}, // E | C G Ab Bb
    {"C7(b13)", 26, 0, "000010010000100000001010"}, // E G | C Ab Bb
    {"C7(b13)", 26, 0, "000010001000100000010010"}, // E Ab | C G Bb
    {"C7(b13)", 26, 0, "000010000010100000011000"}, // E Bb | C G Ab
    {"C7(b13)", 26, 0, "000010011000100000000010"}, // E G Ab | C Bb
    {"C7(b13)", 26, 0, "000010010010100000001000"}, // E G Bb | C Ab
    {"C7(b13)", 26, 0, "000010001010100000010000"}, // E Ab Bb | C G
    {"C7(b13)", 26, 0, "000000010000100010001010"}, // G | C E Ab Bb
    {"C7(b13)", 26, 0, "000000011000100010000010"}, // G Ab | C E Bb
    {"C7(b13)", 26, 0, "000000010010100010001000"}, // G Bb | C E Ab
    {"C7(b13)", 26, 0, "100010011010000010000000"}, // C E G Ab Bb | E
    {"C7(b13)", 26, 1, "000000000001"}, // B under the root
    {"C7(b13)", 26, 2, "000000000010"}, // Bb under the root
    {"C7(b13)", 26, 3, "000000000100"}, // A under the root
    {"C7(b13)", 26, 5, "000000010000"}, // G under the root
    {"C7(b13)", 26, 6, "000000100000"}, // Gb under the root
    {"C7(b13)", 26, 7, "000001000000"}, // F under the root
    {"C7(b13)", 26, 8, "000010000000"}, // E under the root
    {"C7(b13)", 26, 9, "000100000000"}, // Eb under the root
    {"C7(b13)", 26, 10, "001000000000"}, // D under the root
    {"C7(b13)", 26, 11, "011000000000"}, // Db D under the root

    // C7(#9) (code 27), head 100110000010: C Eb E Bb; 16 spread voicings.
    // Tones C Eb E Bb. Leading row C Eb E Bb. Then inversions (a chord tone other than the root
    // lowest, never a tension; every tone once); root position with one tone doubled an octave higher.
    // Bass rows: single notes below the root by rising interval.
    {"C7(#9)", 27, 0, "100110000010000000000000"}, // C Eb E Bb
    {"C7(#9)", 27, 0, "000010000010100100000000"}, // E Bb | C Eb
    {"C7(#9)", 27, 0, "000000000010100110000000"}, // Bb | C Eb E
    {"C7(#9)", 27, 0, "000010000000100100000010"}, // E | C Eb Bb
    {"C7(#9)", 27, 0, "100110000010000100000000"}, // C Eb E Bb | Eb
    {"C7(#9)", 27, 0, "100110000010000010000000"}, // C Eb E Bb | E
    {"C7(#9)", 27, 0, "100010000010000110000000"}, // C E Bb | Eb E
    {"C7(#9)", 27, 0, "100010000010000100000010"}, // C E Bb | Eb Bb
    {"C7(#9)", 27, 0, "100100000010000110000000"}, // C Eb Bb | Eb E
    {"C7(#9)", 27, 1, "000000000001"}, // B under the root
    {"C7(#9)", 27, 2, "000000000010"}, // Bb under the root
    {"C7(#9)", 27, 3, "000000000100"}, // A under the root
    {"C7(#9)", 27, 4, "000000001000"}, // Ab under the root
    {"C7(#9)", 27, 5, "000000010000"}, // G under the root
    {"C7(#9)", 27, 6, "000000100000"}, // Gb under the root
    {"C7(#9)", 27, 7, "000001000000"}, // F under the root

    // C7(#9) (code 27), head 100110010010: C Eb E G Bb; 17 spread voicings.
    // Tones C Eb E G Bb. Leading row C Eb E G Bb. Then inversions (a chord tone other than the root
    // lowest, never a tension; every tone once); root position with one tone doubled an octave higher.
    // Bass rows: single notes below the root by rising interval; a neighbour pair a semitone up where
    // the single note would spell another chord.
    {"C7(#9)", 27, 0, "100110010010000000000000"}, // C Eb E G Bb
    {"C7(#9)", 27, 0, "000010010010100100000000"}, // E G Bb | C Eb
    {"C7(#9)", 27, 0, "000000010010100110000000"}, // G Bb | C Eb E
    {"C7(#9)", 27, 0, "000000000010100110010000"}, // Bb | C Eb E G
    {"C7(#9)", 27, 0, "000010000000100100010010"}, // E | C Eb G Bb
    {"C7(#9)", 27, 0, "000010010000100100000010"}, // E G | C Eb Bb
    {"C7(#9)", 27, 0, "000010000010100100010000"}, // E Bb | C Eb G
    {"C7(#9)", 27, 0, "100110010010000100000000"}, // C Eb E G Bb | Eb
    {"C7(#9)", 27, 0, "100110010010000010000000"}, // C Eb E G Bb | E
    {"C7(#9)", 27, 0, "100110010010000000010000"}, // C Eb E G Bb | G
    {"C7(#9)", 27, 0, "100010010010100100000000"}, // C E G Bb | C Eb
    {"C7(#9)", 27, 0, "100010010010000110000000"}, // C E G Bb | Eb E
    {"C7(#9)", 27, 0, "100010010010000100010000"}, // C E G Bb | Eb G
    {"C7(#9)", 27, 0, "100010010010000100000010"}, // C E G Bb | Eb Bb
    {"C7(#9)", 27, 0, "100100010010100010000000"}, // C Eb G Bb | C E
    {"C7(#9)", 27, 1, "000000000001"}, // B under the root
    {"C7(#9)", 27, 2, "000000000010"}, // Bb under the root
    {"C7(#9)", 27, 3, "000000000100"}, // A under the root
    {"C7(#9)", 27, 4, "000000001000"}, // Ab under the root
    {"C7(#9)", 27, 5, "000000010000"}, // G under the root
    {"C7(#9)", 27, 6, "000000100000"}, // Gb under the root
    {"C7(#9)", 27, 7, "000001000000"}, // F under the root
    {"C7(#9)", 27, 8, "000010000000"}, // E under the root
    {"C7(#9)", 27, 10, "001000000000"}, // D under the root
    {"C7(#9)", 27, 11, "011000000000"}, // Db D under the root

    // CM7aug (code 28), head 100000001001: C Ab B; 8 spread voicings.
    // Tones C Ab B. Leading row C Ab B. Then inversions (a chord tone other than the root lowest,
    // never a tension; every tone once); root position with one tone doubled an octave higher;
    // inversions with one tone doubled (Bass set); notes below the root that include chord tones, the
    // root and the remaining tones close above (Bass set).
    // Bass rows: single notes below the root by rising interval; a neighbour pair a semitone up where
    // the single note would spell another chord; those rows with chord tones between them and the
    // root.
    {"CM7aug", 28, 0, "100000001001000000000000"}, // C Ab B
    {"CM7aug", 28, 0, "000000001001100000000000"}, // Ab B | C
    {"CM7aug", 28, 0, "000000000001100000001000"}, // B | C Ab
    {"CM7aug", 28, 0, "000000001000100000000001"}, // Ab | C B
    {"CM7aug", 28, 0, "100000001001000000001000"}, // C Ab B | Ab
    {"CM7aug", 28, 0, "100000000001000000001001"}, // C B | Ab B
    {"CM7aug", 28, 0, "100000001000000000001001"}, // C Ab | Ab B
    {"CM7aug", 28, 4, "000000001000100000001001"}, // Ab | C Ab B
    {"CM7aug", 28, 4, "000000001001100000000001"}, // Ab B | C B
    {"CM7aug", 28, 4, "000000001001100000001000"}, // Ab B | C Ab
    {"CM7aug", 28, 1, "000000000001100000001001"}, // B | C Ab B
    {"CM7aug", 28, 2, "000000000011100000001000"}, // Bb B | C Ab
    {"CM7aug", 28, 5, "000000010001100000001000"}, // G B | C Ab
    {"CM7aug", 28, 6, "000000100001100000001000"}, // Gb B | C Ab
    {"CM7aug", 28, 7, "000001000001100000001000"}, // F B | C Ab
    {"CM7aug", 28, 8, "000010000001100000001000"}, // E B | C Ab
    {"CM7aug", 28, 9, "000100000001100000001000"}, // Eb B | C Ab
    {"CM7aug", 28, 10, "001000000001100000001000"}, // D B | C Ab
    {"CM7aug", 28, 11, "011000000001100000001000"}, // Db D B | C Ab
    {"CM7aug", 28, 5, "000000011000100000000001"}, // G Ab | C B
    {"CM7aug", 28, 6, "000000101000100000000001"}, // Gb Ab | C B
    {"CM7aug", 28, 7, "000001001000100000000001"}, // F Ab | C B
    {"CM7aug", 28, 8, "000010001000100000000001"}, // E Ab | C B
    {"CM7aug", 28, 9, "000100001000100000000001"}, // Eb Ab | C B
    {"CM7aug", 28, 10, "001000001000100000000001"}, // D Ab | C B
    {"CM7aug", 28, 11, "011000001000100000000001"}, // Db D Ab | C B
    {"CM7aug", 28, 5, "000000011001100000000000"}, // G Ab B | C
    {"CM7aug", 28, 1, "000000000001"}, // B under the root
    {"CM7aug", 28, 2, "000000000010"}, // Bb under the root
    {"CM7aug", 28, 4, "000000001000"}, // Ab under the root
    {"CM7aug", 28, 5, "000000010000"}, // G under the root
    {"CM7aug", 28, 6, "000000100000"}, // Gb under the root
    {"CM7aug", 28, 7, "000001000000"}, // F under the root
    {"CM7aug", 28, 8, "000010000000"}, // E under the root
    {"CM7aug", 28, 9, "000100000000"}, // Eb under the root
    {"CM7aug", 28, 10, "001000000000"}, // D under the root
    {"CM7aug", 28, 11, "011000000000"}, // Db D under the root
    {"CM7aug", 28, 2, "000000000011"}, // Bb B under the root
    {"CM7aug", 28, 4, "000000001001"}, // Ab B under the root
    {"CM7aug", 28, 5, "000000010001"}, // G B under the root
    {"CM7aug", 28, 6, "000000100001"}, // Gb B under the root
    {"CM7aug", 28, 7, "000001000001"}, // F B under the root
    {"CM7aug", 28, 8, "000010000001"}, // E B under the root
    {"CM7aug", 28, 9, "000100000001"}, // Eb B under the root
    {"CM7aug", 28, 10, "001000000001"}, // D B under the root
    {"CM7aug", 28, 11, "011000000001"}, // Db D B under the root
    {"CM7aug", 28, 5, "000000011000"}, // G Ab under the root
    {"CM7aug", 28, 6, "000000101000"}, // Gb Ab under the root
    {"CM7aug", 28, 7, "000001001000"}, // F Ab under the root
    {"CM7aug", 28, 8, "000010001000"}, // E Ab under the root
    {"CM7aug", 28, 9, "000100001000"}, // Eb Ab under the root
    {"CM7aug", 28, 10, "001000001000"}, // D Ab under the root
    {"CM7aug", 28, 11, "011000001000"}, // Db D Ab under the root

    // CM7aug (code 28), head 100010001001: C E Ab B; 16 spread voicings.
    // Tones C E Ab B. Leading row C E Ab B. Then inversions (a chord tone other than the root lowest,
    // never a tension; every tone once); root position with one tone doubled an octave higher.
    // Bass rows: single notes below the root by rising interval; a neighbour pair a semitone up where
    // the single note would spell another chord.
    {"CM7aug", 28, 0, "100010001001000000000000"}, // C E Ab B
    {"CM7aug", 28, 0, "000010001001100000000000"}, // E Ab B | C
    {"CM7aug", 28, 0, "000000001001100010000000"}, // Ab B | C E
    {"CM7aug", 28, 0, "000000000001100010001000"}, // B | C E Ab
    {"CM7aug", 28, 0, "000000001000100010000001"}, // Ab | C E B
    {"CM7aug", 28, 0, "100010001001000010000000"}, // C E Ab B | E
    {"CM7aug", 28, 0, "100010001001000000001000"}, // C E Ab B | Ab
    {"CM7aug", 28, 0, "100000001001000010001000"}, // C Ab B | E Ab
    {"CM7aug", 28, 1, "000000000001"}, // B under the root
    {"CM7aug", 28, 2, "000000000010"}, // Bb under the root
    {"CM7aug", 28, 3, "000000000110"}, // A Bb under the root
    {"CM7aug", 28, 4, "000000001000"}, // Ab under the root
    {"CM7aug", 28, 5, "000000010000"}, // G under the root
    {"CM7aug", 28, 6, "000000100000"}, // Gb under the root

    // C7aug (code 29), head 100010001010: C E Ab Bb; 16 spread voicings.
    // Tones C E Ab Bb. Leading row C E Ab Bb. Then inversions (a chord tone other than the root
    // lowest, never a tension; every tone once).
    // Bass rows: single notes below the root by rising interval.
    {"C7aug", 29, 0, "100010001010000000000000"}, // C E Ab Bb
    {"C7aug", 29, 0, "000010001010100000000000"}, // E Ab Bb | C
    {"C7aug", 29, 0, "000000001010100010000000"}, // Ab Bb | C E
    {"C7aug", 29, 0, "000000000010100010001000"}, // Bb | C E Ab
    {"C7aug", 29, 0, "000010000000100000001010"}, // E | C Ab Bb
    {"C7aug", 29, 0, "000010001000100000000010"}, // E Ab | C Bb
    {"C7aug", 29, 0, "000010000010100000001000"}, // E Bb | C Ab
    {"C7aug", 29, 0, "000000001000100010000010"}, // Ab | C E Bb
    {"C7aug", 29, 1, "000000000001"}, // B under the root
    {"C7aug", 29, 2, "000000000010"}, // Bb under the root
    {"C7aug", 29, 3, "000000000100"}, // A under the root
    {"C7aug", 29, 4, "000000001000"}, // Ab under the root
    {"C7aug", 29, 7, "000001000000"}, // F under the root
    {"C7aug", 29, 8, "000010000000"}, // E under the root

    // Csus4 (code 32), head 100001010000: C F G; 8 spread voicings.
    // Tones C F G. Leading row C F G.
    // Bass rows: single notes below the root by rising interval; a neighbour pair a semitone up where
    // the single note would spell another chord; those rows with chord tones between them and the
    // root.
    {"Csus4", 32, 0, "100001010000000000000000"}, // C F G
    {"Csus4", 32, 1, "000000000001"}, // B under the root
    {"Csus4", 32, 2, "000000000011"}, // Bb B under the root
    {"Csus4", 32, 5, "000000010000"}, // G under the root
    {"Csus4", 32, 6, "000000100000"}, // Gb under the root
    {"Csus4", 32, 7, "000001100000"}, // F Gb under the root
    {"Csus4", 32, 8, "000010000000"}, // E under the root
    {"Csus4", 32, 9, "000110000000"}, // Eb E under the root
    {"Csus4", 32, 10, "001000000000"}, // D under the root
    {"Csus4", 32, 11, "011000000000"}, // Db D under the root
    {"Csus4", 32, 6, "000000110000"}, // Gb G under the root
    {"Csus4", 32, 7, "000001110000"}, // F Gb G under the root
    {"Csus4", 32, 8, "000010010000"}, // E G under the root
    {"Csus4", 32, 9, "000110010000"}, // Eb E G under the root
    {"Csus4", 32, 10, "001000010000"}, // D G under the root
    {"Csus4", 32, 11, "011000010000"}, // Db D G under the root

    // Csus2 (code 33), head 101000010000: C D G; 8 spread voicings.
    // Tones C D G. Leading row C D G.
    // Bass rows: single notes below the root by rising interval; a neighbour pair a semitone up where
    // the single note would spell another chord; those rows with chord tones between them and the
    // root; two notes below the root, by rising interval.
    {"Csus2", 33, 0, "101000010000000000000000"}, // C D G
    {"Csus2", 33, 1, "000000000001"}, // B under the root
    {"Csus2", 33, 4, "000000001100"}, // Ab A under the root
    {"Csus2", 33, 5, "000000011000"}, // G Ab under the root
    {"Csus2", 33, 6, "000000100000"}, // Gb under the root
    {"Csus2", 33, 7, "000001000000"}, // F under the root
    {"Csus2", 33, 8, "000011000000"}, // E F under the root
    {"Csus2", 33, 9, "000110000000"}, // Eb E under the root
    {"Csus2", 33, 10, "001000000000"}, // D under the root
    {"Csus2", 33, 11, "011000000000"}, // Db D under the root
    {"Csus2", 33, 7, "000001010000"}, // F G under the root
    {"Csus2", 33, 8, "000011010000"}, // E F G under the root
    {"Csus2", 33, 9, "000110010000"}, // Eb E G under the root
    {"Csus2", 33, 11, "010100000000"}, // Db Eb under the root
    {"Csus2", 33, 11, "010010000000"}, // Db E under the root
    {"Csus2", 33, 11, "010001000000"}, // Db F under the root
    {"Csus2", 33, 11, "010000100000"}, // Db Gb under the root
    {"Csus2", 33, 11, "010000001000"}, // Db Ab under the root

    // C(b5) (code 34), head 100010100000: C E Gb; 8 spread voicings.
    // Tones C E Gb. Leading row C E Gb. Then inversions (a chord tone other than the root lowest,
    // never a tension; every tone once).
    // Bass rows: a neighbour pair a semitone up where the single note would spell another chord;
    // single notes below the root by rising interval; those rows with chord tones between them and the
    // root; two notes below the root, by rising interval.
    {"C(b5)", 34, 0, "100010100000000000000000"}, // C E Gb
    {"C(b5)", 34, 0, "000010100000100000000000"}, // E Gb | C
    {"C(b5)", 34, 2, "000000000011"}, // Bb B under the root
    {"C(b5)", 34, 3, "000000000110"}, // A Bb under the root
    {"C(b5)", 34, 4, "000000001100"}, // Ab A under the root
    {"C(b5)", 34, 5, "000000010000"}, // G under the root
    {"C(b5)", 34, 7, "000001000000"}, // F under the root
    {"C(b5)", 34, 8, "000010000000"}, // E under the root
    {"C(b5)", 34, 9, "000100000000"}, // Eb under the root
    {"C(b5)", 34, 7, "000001100000"}, // F Gb under the root
    {"C(b5)", 34, 8, "000010100000"}, // E Gb under the root
    {"C(b5)", 34, 9, "000100100000"}, // Eb Gb under the root
    {"C(b5)", 34, 11, "011000100000"}, // Db D Gb under the root
    {"C(b5)", 34, 9, "000110000000"}, // Eb E under the root
    {"C(b5)", 34, 10, "001010000000"}, // D E under the root
    {"C(b5)", 34, 11, "011010000000"}, // Db D E under the root
    {"C(b5)", 34, 9, "000110100000"}, // Eb E Gb under the root
    {"C(b5)", 34, 10, "001010100000"}, // D E Gb under the root
    {"C(b5)", 34, 11, "011010100000"}, // Db D E Gb under the root
    {"C(b5)", 34, 11, "010100000000"}, // Db Eb under the root

    // CM7(b5) (code 34), head 100010100001: C E Gb B; 16 spread voicings.
    // Tones C E Gb B. Leading row C E Gb B. Then inversions (a chord tone other than the root lowest,
    // never a tension; every tone once).
    // Bass rows: single notes below the root by rising interval; a neighbour pair a semitone up where
    // the single note would spell another chord.
    {"CM7(b5)", 34, 0, "100010100001000000000000"}, // C E Gb B
    {"CM7(b5)", 34, 0, "000010100001100000000000"}, // E Gb B | C
    {"CM7(b5)", 34, 0, "000000100001100010000000"}, // Gb B | C E
    {"CM7(b5)", 34, 0, "000000000001100010100000"}, // B | C E Gb
    {"CM7(b5)", 34, 0, "000010000000100000100001"}, // E | C Gb B
    {"CM7(b5)", 34, 0, "000010100000100000000001"}, // E Gb | C B
    {"CM7(b5)", 34, 0, "000010000001100000100000"}, // E B | C Gb
    {"CM7(b5)", 34, 0, "000000100000100010000001"}, // Gb | C E B
    {"CM7(b5)", 34, 2, "000000000010"}, // Bb under the root
    {"CM7(b5)", 34, 3, "000000000100"}, // A under the root
    {"CM7(b5)", 34, 4, "000000001000"}, // Ab under the root
    {"CM7(b5)", 34, 5, "000000011000"}, // G Ab under the root
    {"CM7(b5)", 34, 6, "000000100000"}, // Gb under the root
    {"CM7(b5)", 34, 8, "000010000000"}, // E under the root

    // CmM7(b5) (code 34), head 100100100001: C Eb Gb B; 16 spread voicings.
    // Tones C Eb Gb B. Leading row C Eb Gb B. Then inversions (a chord tone other than the root
    // lowest, never a tension; every tone once).
    // Bass rows: single notes below the root by rising interval; a neighbour pair a semitone up where
    // the single note would spell another chord.
    {"CmM7(b5)", 34, 0, "100100100001000000000000"}, // C Eb Gb B
    {"CmM7(b5)", 34, 0, "000100100001100000000000"}, // Eb Gb B | C
    {"CmM7(b5)", 34, 0, "000000100001100100000000"}, // Gb B | C Eb
    {"CmM7(b5)", 34, 0, "000000000001100100100000"}, // B | C Eb Gb
    {"CmM7(b5)", 34, 0, "000100000000100000100001"}, // Eb | C Gb B
    {"CmM7(b5)", 34, 0, "000100100000100000000001"}, // Eb Gb | C B
    {"CmM7(b5)", 34, 0, "000100000001100000100000"}, // Eb B | C Gb
    {"CmM7(b5)", 34, 0, "000000100000100100000001"}, // Gb | C Eb B
    {"CmM7(b5)", 34, 1, "000000000001"}, // B under the root
    {"CmM7(b5)", 34, 2, "000000000010"}, // Bb under the root
    {"CmM7(b5)", 34, 3, "000000000100"}, // A under the root
    {"CmM7(b5)", 34, 4, "000000001100"}, // Ab A under the root
    {"CmM7(b5)", 34, 5, "000000010000"}, // G under the root
    {"CmM7(b5)", 34, 6, "000000100000"}, // Gb under the root
};

constexpr T_StringChords kStringChordsAdd[] = {

    // C (code 0), tones C E G: the root on top, two octaves above the lowest C.
    {"C", 0, 0, "0000000100000000100000001"}, // G | E | C
    {"C", 0, 5, "0000000100001000100000001"}, // G | C E | C
    {"C", 0, 5, "0000000100000000100100001"}, // G | E G | C
    {"C", 0, 8, "0000100100000000100000001"}, // E G | E | C
    {"C", 0, 8, "0000100100000000000100001"}, // E G | G | C
    {"C", 0, 8, "0000100000001000000100001"}, // E | C G | C
    {"C", 0, 8, "0000100000000000100100001"}, // E | E G | C
    {"C", 0, 8, "0000100100001000100000001"}, // E G | C E | C
    {"C", 0, 8, "0000100100001000000100001"}, // E G | C G | C
    {"C", 0, 8, "0000100100000000100100001"}, // E G | E G | C
    {"C", 0, 0, "1000000100000000100000001"}, // C G | E | C
    {"C", 0, 0, "1000100100000000100000001"}, // C E G | E | C
    {"C", 0, 0, "1000100100000000000100001"}, // C E G | G | C
    {"C", 0, 0, "1000100000001000000100001"}, // C E | C G | C
    {"C", 0, 0, "1000100000000000100100001"}, // C E | E G | C
    {"C", 0, 0, "1000000100001000100000001"}, // C G | C E | C
    {"C", 0, 0, "1000000100000000100100001"}, // C G | E G | C
    {"C", 0, 0, "1000000000001000100100001"}, // C | C E G | C

    // CM7 (code 2), tones C E G B: the root on top, two octaves above the lowest C.
    // Bass rows under the leading row C E B | G | C: single notes below the root by rising interval; a
    // neighbour pair a semitone up where the single note would spell another chord; those rows with
    // chord tones between them and the root.
    {"CM7", 2, 0, "1000100000010000000100001"}, // C E B | G | C
    {"CM7", 2, 0, "0000000000010000100100001"}, // B | E G | C
    {"CM7", 2, 0, "0000000100010000100000001"}, // G B | E | C
    {"CM7", 2, 0, "0000000100000000100000011"}, // G | E B | C
    {"CM7", 2, 0, "0000100000010000000100001"}, // E B | G | C
    {"CM7", 2, 1, "0000000000011000100100001"}, // B | C E G | C
    {"CM7", 2, 1, "0000000000010000100100011"}, // B | E G B | C
    {"CM7", 2, 1, "000000000001"}, // B under the root
    {"CM7", 2, 2, "000000000010"}, // Bb under the root
    {"CM7", 2, 3, "000000000110"}, // A Bb under the root
    {"CM7", 2, 4, "000000001000"}, // Ab under the root
    {"CM7", 2, 5, "000000010000"}, // G under the root
    {"CM7", 2, 7, "000001000000"}, // F under the root
    {"CM7", 2, 8, "000010000000"}, // E under the root
    {"CM7", 2, 9, "000100000000"}, // Eb under the root
    {"CM7", 2, 10, "001100000000"}, // D Eb under the root
    {"CM7", 2, 11, "011000000000"}, // Db D under the root
    {"CM7", 2, 2, "000000000011"}, // Bb B under the root
    {"CM7", 2, 3, "000000000111"}, // A Bb B under the root
    {"CM7", 2, 4, "000000001001"}, // Ab B under the root
    {"CM7", 2, 5, "000000010001"}, // G B under the root
    {"CM7", 2, 7, "000001000001"}, // F B under the root
    {"CM7", 2, 8, "000010000001"}, // E B under the root
    {"CM7", 2, 9, "000100000001"}, // Eb B under the root

    // CM7 (code 2), tones C E B: the root on top, two octaves above the lowest C.
    // Bass rows under the leading row C B | E | C: single notes below the root by rising interval; a
    // neighbour pair a semitone up where the single note would spell another chord; those rows with
    // chord tones between them and the root.
    {"CM7", 2, 0, "1000000000010000100000001"}, // C B | E | C
    {"CM7", 2, 0, "0000000000010000100000001"}, // B | E | C
    {"CM7", 2, 1, "0000000000011000100000001"}, // B | C E | C
    {"CM7", 2, 1, "0000000000010000100000011"}, // B | E B | C
    {"CM7", 2, 8, "0000100000010000100000001"}, // E B | E | C
    {"CM7", 2, 8, "0000100000010000000000011"}, // E B | B | C
    {"CM7", 2, 8, "0000100000001000000000011"}, // E | C B | C
    {"CM7", 2, 1, "000000000001"}, // B under the root
    {"CM7", 2, 2, "000000000010"}, // Bb under the root
    {"CM7", 2, 3, "000000000110"}, // A Bb under the root
    {"CM7", 2, 4, "000000001100"}, // Ab A under the root
    {"CM7", 2, 5, "000000010000"}, // G under the root
    {"CM7", 2, 7, "000001000000"}, // F under the root
    {"CM7", 2, 8, "000010000000"}, // E under the root
    {"CM7", 2, 9, "000100000000"}, // Eb under the root
    {"CM7", 2, 10, "001100000000"}, // D Eb under the root
    {"CM7", 2, 11, "011000000000"}, // Db D under the root
    {"CM7", 2, 2, "000000000011"}, // Bb B under the root
    {"CM7", 2, 3, "000000000111"}, // A Bb B under the root
    {"CM7", 2, 4, "000000001101"}, // Ab A B under the root
    {"CM7", 2, 5, "000000010001"}, // G B under the root
    {"CM7", 2, 7, "000001000001"}, // F B under the root
    {"CM7", 2, 8, "000010000001"}, // E B under the root
    {"CM7", 2, 9, "000100000001"}, // Eb B under the root

    // C9 (code 4), tones C D E G: the root high (never at the bottom), the lowest note a chord tone
    // but not a tension.
    // Bass rows under the leading row G | D E | C: a neighbour pair a semitone up where the single
    // note would spell another chord; single notes below the root by rising interval.
    {"C9", 4, 0, "0000000100000010100000001"}, // G | D E | C
    {"C9", 4, 0, "0000100100000010000000001"}, // E G | D | C
    {"C9", 4, 0, "0000100000000010000100001"}, // E | D G | C
    {"C9", 4, 8, "000010010000101010000000"}, // E G | C D E
    {"C9", 4, 2, "000000000011"}, // Bb B under the root
    {"C9", 4, 3, "000000000110"}, // A Bb under the root
    {"C9", 4, 4, "000000001000"}, // Ab under the root

    // C9 (code 4), tones C D E G: the ninth on top, two octaves and a whole tone above the lowest C.
    {"C9", 4, 0, "000000010000100010000000001"}, // G | C E | D
    {"C9", 4, 0, "000000010000000010000000101"}, // G | E | C D
    {"C9", 4, 0, "000010000000100000010000001"}, // E | C G | D
    {"C9", 4, 5, "000000010000101010000000001"}, // G | C D E | D

    // CM7(9) (code 5), tones C D E G B: the ninth on top, two octaves and a whole tone above the
    // lowest C.
    {"CM7(9)", 5, 0, "000000000001100010010000001"}, // B | C E G | D
    {"CM7(9)", 5, 0, "000000000001000010010000101"}, // B | E G | C D
    {"CM7(9)", 5, 0, "000000010001100010000000001"}, // G B | C E | D
    {"CM7(9)", 5, 0, "000000010001000010000000101"}, // G B | E | C D
    {"CM7(9)", 5, 0, "000000010000000010000001101"}, // G | E B | C D
    {"CM7(9)", 5, 0, "000010010000100000000001001"}, // E G | C B | D
    {"CM7(9)", 5, 0, "000010000001100000010000001"}, // E B | C G | D
    {"CM7(9)", 5, 0, "000010000001000000010000101"}, // E B | G | C D

    // Cm7 (code 10), tones C Eb G Bb: the root on top, two octaves above the lowest C.
    {"Cm7", 10, 2, "0000000000101001000100001"}, // Bb | C Eb G | C
    {"Cm7", 10, 2, "0000000000100001000100101"}, // Bb | Eb G Bb | C
    {"Cm7", 10, 5, "0000000100101001000000001"}, // G Bb | C Eb | C

    // Cm7(9) (code 13), tones C D Eb G Bb: the root high (never at the bottom), the lowest note a
    // chord tone but not a tension.
    // Bass rows under the leading row Bb | D Eb G | C: single notes below the root by rising interval;
    // those rows with chord tones between them and the root; chord tones alone under the root; two
    // notes below the root, by rising interval.
    {"Cm7(9)", 13, 0, "0000000000100011000100001"}, // Bb | D Eb G | C
    {"Cm7(9)", 13, 0, "0000000100100011000000001"}, // G Bb | D Eb | C
    {"Cm7(9)", 13, 1, "000000000001"}, // B under the root
    {"Cm7(9)", 13, 2, "000000000010"}, // Bb under the root
    {"Cm7(9)", 13, 3, "000000000110"}, // A Bb under the root
    {"Cm7(9)", 13, 4, "000000001010"}, // Ab Bb under the root
    {"Cm7(9)", 13, 5, "000000010010"}, // G Bb under the root
    {"Cm7(9)", 13, 6, "000000100010"}, // Gb Bb under the root
    {"Cm7(9)", 13, 8, "000010000010"}, // E Bb under the root
    {"Cm7(9)", 13, 9, "000100000010"}, // Eb Bb under the root
    {"Cm7(9)", 13, 11, "011000000010"}, // Db D Bb under the root
    {"Cm7(9)", 13, 6, "000000110010"}, // Gb G Bb under the root
    {"Cm7(9)", 13, 8, "000010010010"}, // E G Bb under the root
    {"Cm7(9)", 13, 9, "000100010010"}, // Eb G Bb under the root
    {"Cm7(9)", 13, 11, "011000010010"}, // Db D G Bb under the root
    {"Cm7(9)", 13, 11, "011100000010"}, // Db D Eb Bb under the root
    {"Cm7(9)", 13, 11, "011100010010"}, // Db D Eb G Bb under the root
    {"Cm7(9)", 13, 10, "001000000010"}, // D Bb under the root
    {"Cm7(9)", 13, 10, "001000010010"}, // D G Bb under the root
    {"Cm7(9)", 13, 10, "001100000010"}, // D Eb Bb under the root
    {"Cm7(9)", 13, 10, "001100010010"}, // D Eb G Bb under the root
    {"Cm7(9)", 13, 11, "010000000010"}, // Db Bb under the root

    // Cm7(11) (code 14), tones C Eb F G Bb: the root high (never at the bottom), the lowest note a
    // chord tone but not a tension.
    {"Cm7(11)", 14, 5, "000000010010100101010000"}, // G Bb | C Eb F G
    {"Cm7(11)", 14, 2, "0000000000101001010100001"}, // Bb | C Eb F G | C

    // C7 (code 19), tones C E G Bb: the root on top, two octaves above the lowest C.
    {"C7", 19, 0, "0000000000100000100100001"}, // Bb | E G | C
    {"C7", 19, 0, "0000000100100000100000001"}, // G Bb | E | C
    {"C7", 19, 0, "0000000100000000100000101"}, // G | E Bb | C
    {"C7", 19, 0, "0000100000100000000100001"}, // E Bb | G | C

    // C7(13) (code 24), tones C E A Bb: the root left out (rootless voicings first, then the root
    // high).
    {"C7(13)", 24, 0, "000010000110000000000000"}, // E A Bb
    {"C7(13)", 24, 0, "000000000010000010000100"}, // Bb | E A
    {"C7(13)", 24, 0, "000010000010000000000100"}, // E Bb | A
    {"C7(13)", 24, 8, "000010000110000010000000"}, // E A Bb | E
    {"C7(13)", 24, 2, "000000000010000010000110"}, // Bb | E A Bb
    {"C7(13)", 24, 8, "000010000110000000000100"}, // E A Bb | A
    {"C7(13)", 24, 8, "000010000010000010000100"}, // E Bb | E A
    {"C7(13)", 24, 8, "000010000100000010000010"}, // E A | E Bb
    {"C7(13)", 24, 8, "000010000100000000000110"}, // E A | A Bb
    {"C7(13)", 24, 8, "000010000010000000000110"}, // E Bb | A Bb
    {"C7(13)", 24, 8, "000010000000000010000110"}, // E | E A Bb
};

static_assert(std::size(kStringChords) == kStringChordsRows);
static_assert(std::size(kStringChordsAdd) == kStringChordsAddRows);

} // namespace

std::span<const T_StringChords> StringChords() { return kStringChords; }
std::span<const T_StringChords> StringChordsAdd() { return kStringChordsAdd; }

} // namespace lv
