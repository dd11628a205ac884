/*
 * Builds the scrolling credits as one image and as plain text from the same constant list.
 * creditsPicture walks the list top to bottom with a running row y: styleOf gives each kind its
 * font size, colour and blank rows above it. Text rows go through drawCrisp and comb rows through
 * drawComb. creditsText keeps only the text rows, in the same order.
 */
#include "about/creditspicture.h"
#include "platform/fonts.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

namespace {
// Rows drawn below Height are dropped, so the list has to fit in these 774 rows.
constexpr int Width = 206;
constexpr int Height = 774;

enum class Kind { Title, Subtitle, Heading, Line, Cheer, Comb, Gap };

struct CreditLine {
    Kind kind;
    const char *text;
};

// Top to bottom. A comb is a row of honeycomb cells between two parts.
constexpr CreditLine lines[] = {
    {Kind::Gap, ""},
    {Kind::Title, "Sprachwabe"},
    {Kind::Subtitle, "Second Edition"},
    {Kind::Subtitle, "Alpha 5"},
    {Kind::Comb, ""},
    {Kind::Heading, "Idee und Programm"},
    {Kind::Line, "das Sprachwabe-Team"},
    {Kind::Gap, ""},
    {Kind::Heading, "Vokabeln und Verben"},
    {Kind::Line, "aus dem Französisch-"},
    {Kind::Line, "unterricht der 7. Klasse"},
    {Kind::Gap, ""},
    {Kind::Heading, "Bilder und Biene"},
    {Kind::Line, "selbst gezeichnet"},
    {Kind::Comb, ""},
    {Kind::Heading, "Schriften"},
    {Kind::Line, "Comic Neue"},
    {Kind::Line, "Liberation"},
    {Kind::Gap, ""},
    {Kind::Heading, "Gebaut mit"},
    {Kind::Line, "C++, Qt und SQLite"},
    {Kind::Comb, ""},
    {Kind::Heading, "Ausprobiert von"},
    {Kind::Line, "vielen fleißigen"},
    {Kind::Line, "Schülerinnen und Schülern"},
    {Kind::Gap, ""},
    {Kind::Heading, "Besonderer Dank an"},
    {Kind::Line, "alle, die Fehler gemeldet"},
    {Kind::Line, "und Vokabeln getippt haben"},
    {Kind::Comb, ""},
    {Kind::Cheer, "Viel Spaß beim Lernen!"},
    {Kind::Cheer, "Bonne chance !"},
};

struct Style {
    int pixels;
    bool bold;
    QColor colour;
    int before; // blank rows above the line
};

// Gap and Comb need no font; Gap uses only its blank rows and Comb only its rows and colour. The
// return after the switch is reached only for a value outside the enum.
Style styleOf(Kind kind)
{
    switch (kind) {
    case Kind::Title: return {26, true, QColor(232, 130, 0), 0};
    case Kind::Subtitle: return {16, true, QColor(200, 60, 20), 2};
    case Kind::Heading: return {15, true, QColor(0, 70, 190), 8};
    case Kind::Line: return {14, true, QColor(20, 120, 40), 1};
    case Kind::Cheer: return {16, true, QColor(190, 0, 110), 6};
    case Kind::Comb: return {0, false, QColor(225, 160, 0), 10};
    case Kind::Gap: return {0, false, QColor(), 14};
    }
    return {14, true, QColor(20, 120, 40), 1};
}

QFont creditsFont(const Style &style)
{
    // The size given here is replaced by the pixel size on the next line, so only the family and
    // weight come from comicFont.
    QFont f = comicFont(10, style.bold);
    f.setPixelSize(style.pixels);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// Draws a line of text with clean edges: every pixel is either the full colour or
// black. A smoothed edge would fade into almost-black pixels, and those are drawn
// (only pure black lets the page through), as a dark seam around the letters.
void drawCrisp(QImage &image, int top, const QString &text, const QFont &font, const QColor &colour)
{
    // Coverage is a grey mask as tall as one line: white text on 0, so each byte says how much of
    // that pixel the letters cover.
    const int h = QFontMetrics(font).height();
    QImage coverage(Width, h, QImage::Format_Grayscale8);
    coverage.fill(0);
    QPainter p(&coverage);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, Width, h), Qt::AlignHCenter | Qt::AlignTop, text);
    p.end();
    const QRgb ink = colour.rgb();
    // Rows past the bottom of the image are skipped rather than written out of bounds.
    for (int y = 0; y < h && top + y < image.height(); ++y) {
        const uchar *c = coverage.constScanLine(y);
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(top + y));
        // Coverage 128 or more gets the full ink and anything lower leaves the pixel as it was, so
        // 127 stays black and 128 turns coloured; no in-between shade is written.
        for (int x = 0; x < Width; ++x)
            if (c[x] >= 128)
                out[x] = ink;
    }
}

// Three honeycomb cells side by side.
void drawComb(QPainter &p, int top, const QColor &colour)
{
    // r is the distance from centre to corner, and w = 7·√3 ≈ 12.1 is the width across flat sides,
    // so neighbouring cells touch edge to edge. The centres lie at x ≈ 90.9, 103 and 115.1.
    const qreal r = 7;
    const qreal w = r * qSqrt(3.0);
    p.setPen(QPen(colour, 2));
    p.setBrush(Qt::NoBrush);
    for (int i = -1; i <= 1; ++i) {
        const QPointF c(Width / 2.0 + i * w, top + r);
        QPolygonF cell;
        for (int k = 0; k < 6; ++k) {
            // Starting at −90° puts the first corner straight above the centre, because y grows
            // downwards. A cell thus spans rows top to top + 14, and the 2-pixel pen adds one row
            // on each side, which is the 16 rows the caller advances.
            const qreal a = qDegreesToRadians(60.0 * k - 90.0);
            cell << c + QPointF(r * qCos(a), r * qSin(a));
        }
        p.drawPolygon(cell);
    }
}
} // namespace

QImage creditsPicture()
{
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Qt::black);
    int y = 0;
    for (const CreditLine &line : lines) {
        const Style style = styleOf(line.kind);
        // The blank rows are added for every kind, so a Gap is nothing but its 14 rows.
        y += style.before;
        if (line.kind == Kind::Gap)
            continue;
        if (line.kind == Kind::Comb) {
            // The painter lives only inside this block, so it has finished before drawCrisp writes
            // scan lines directly again.
            QPainter p(&image);
            drawComb(p, y, style.colour);
            y += 16;
            continue;
        }
        const QFont font = creditsFont(style);
        drawCrisp(image, y, QString::fromUtf8(line.text), font, style.colour);
        // The row advances by the same font height that drawCrisp used for its mask, so
        // consecutive lines neither overlap nor leave a seam.
        y += QFontMetrics(font).height();
    }
    return image;
}

QString creditsText()
{
    QStringList out;
    for (const CreditLine &line : lines)
        if (line.kind != Kind::Gap && line.kind != Kind::Comb)
            out << QString::fromUtf8(line.text);
    // Lines are joined without a trailing newline.
    return out.join(QLatin1Char('\n'));
}
