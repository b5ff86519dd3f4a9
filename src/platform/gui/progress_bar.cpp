/*
 * The bar holds an integer from 0 to Steps; fractions are clamped, rounded to that grid and read
 * back from it.
 */
#include "platform/gui/progress_bar.h"

#include <QProgressBar>
#include <algorithm>
#include <cmath>

namespace gui {
namespace {
constexpr int Steps = 1000;  // the bar's resolution
}

ProgressBar::ProgressBar(Gadget* parent, const QString& name, const QRect& rect)
    : Gadget(parent, name, rect, new QProgressBar)
{
    auto* bar = static_cast<QProgressBar*>(Widget());
    bar->setRange(0, Steps);
    bar->setValue(0);
    bar->setTextVisible(false);
}

void ProgressBar::SetFraction(double fraction)
{
    // NaN would pass clamp unchanged, so it counts as empty; 0.4567 becomes 457 and reads back as
    // 0.457.
    const double f = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    static_cast<QProgressBar*>(Widget())->setValue(int(std::lround(f * Steps)));
}

double ProgressBar::Fraction() const
{
    return static_cast<QProgressBar*>(Widget())->value() / double(Steps);
}

}  // namespace gui
