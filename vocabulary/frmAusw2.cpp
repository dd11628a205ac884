/*
 * Supplies the French → German evaluation window's layout and print trap to the shared
 * EvaluationWindow, which does all the work.
 */
#include "vocabulary/frmAusw2.h"

namespace {
// No place is set, so the system chooses where the window opens; the table is static because the
// base class keeps a reference to it.
const EvaluationLayout places{
    .printTrap = Trap::Ausw2Print,
    .frame = {Form::Border::FixedSingle, true, false, false, false}, .size = {7365, 6390}, .place = std::nullopt,
    .label1 = {2040, 0}, .label8 = {1800, 600}, .image1 = {2280, 480}, .image4Top = 1080,
    .dateTop = 1440, .dateWidth = 1110, .dateDesign = "09.09.99",
    .insgesamt = {1440, 1800}, .richtig = {2040, 2520}, .falsch = {1560, 3240}, .prozent = {2760, 3720},
    .image2 = {240, 2160}, .image3 = {5880, 2040}, .image5Top = 5640, .print = {120, 6000}, .ok = {6120, 6000}};
} // namespace

frmAusw2::frmAusw2() : EvaluationWindow(Name, places) {}
