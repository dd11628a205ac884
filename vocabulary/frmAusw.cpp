/*
 * Supplies the German → French evaluation window's layout and print trap; EvaluationWindow builds,
 * fills and prints the window from this table alone.
 */
#include "vocabulary/frmAusw.h"

namespace {
// Static storage matters: the base class keeps a reference to this table, not a copy, so it must
// outlive the window.
const EvaluationLayout places{
    .printTrap = Trap::AuswPrint,
    .frame = {Form::Border::FixedSingle, true, false, false, false}, .size = {7440, 6315}, .place = QPoint(3750, 3165),
    .label1 = {1935, 0}, .label8 = {1680, 480}, .image1 = {2160, 480}, .image4Top = 1320,
    .dateTop = 1560, .dateWidth = 1410, .dateDesign = "09.09.1999",
    .insgesamt = {1440, 1920}, .richtig = {2160, 2640}, .falsch = {1560, 3240}, .prozent = {3000, 3720},
    .image2 = {240, 2040}, .image3 = {5880, 2160}, .image5Top = 5520, .print = {120, 5880}, .ok = {6000, 5880}};
} // namespace

frmAusw::frmAusw() : EvaluationWindow(Name, places) {}
