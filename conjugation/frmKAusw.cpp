/*
 * Holds the places of the conjugation evaluation's parts and hands them to EvaluationWindow, which
 * builds and runs the window.
 */
#include "conjugation/frmKAusw.h"

namespace {
const EvaluationLayout places{
    .printTrap = Trap::KAuswPrint,
    .frame = {Form::Border::Sizable, true, true, true, true}, .size = {7425, 6480}, .place = QPoint(60, 345),
    .label1 = {1935, 120}, .label8 = {1680, 720}, .image1 = {2160, 600}, .image4Top = 1200,
    .dateTop = 1560, .dateWidth = 1110, .dateDesign = "09.09.99",
    .insgesamt = {1440, 1920}, .richtig = {2040, 2640}, .falsch = {1560, 3240}, .prozent = {2880, 3720},
    .image2 = {240, 2280}, .image3 = {5880, 2280}, .image5Top = 5640, .print = {120, 6000}, .ok = {6120, 6000}};
} // namespace

// Everything the window does comes from EvaluationWindow; this class supplies only its name and
// the layout above.
frmKAusw::frmKAusw() : EvaluationWindow(Name, places) {}
