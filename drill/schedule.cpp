#include "drill/schedule.h"
#include "store/learningrecord.h"

#include <QtGlobal>

namespace drill {

int restDays(int box) { return 1 << (qBound(learningrecord::FirstBox, box, learningrecord::LastBox) - 1); }

Placement place(int box, bool right, const QDate &today)
{
    // A new card known at once skips the first box: it was never wrong.
    const int from = box <= learningrecord::NewBox ? learningrecord::FirstBox : box;
    const int next = right ? qMin(from + 1, learningrecord::LastBox) : learningrecord::FirstBox;
    return {next, today.addDays(restDays(next))};
}

} // namespace drill
