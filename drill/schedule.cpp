#include "drill/schedule.h"
#include "store/lernkarteistore.h"

#include <QtGlobal>

namespace drill {

int restDays(int box) { return 1 << (qBound(lernkartei::FirstBox, box, lernkartei::LastBox) - 1); }

Placement place(int box, bool right, const QDate &today)
{
    // A new card known at once skips the first box: it was never wrong.
    const int from = box <= lernkartei::NewBox ? lernkartei::FirstBox : box;
    const int next = right ? qMin(from + 1, lernkartei::LastBox) : lernkartei::FirstBox;
    return {next, today.addDays(restDays(next))};
}

} // namespace drill
