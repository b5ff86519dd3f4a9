// The styles over many frames and many scenes, read from the pictures they show: the
// Graveyard's layout rules and the ghost's wrap over many seeds, the Retro Grid's logo
// flight that repeats every 239 frames, and the Digital Clock across midnight. Nothing
// here depends on the spectrum's scale: the spectrum is silent throughout.
#include "visualiser_fixture.h"

#include "audio/playback.h"
#include "platform/draw/canvas.h"
#include "settings/random_numbers.h"
#include "ui/pictures.h"
#include "ui/player_page.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace vistest {
namespace {

constexpr int Width = 274;
constexpr int Height = 87;

// Pictures as 32-bit ARGB words, read straight from their rows.
QImage Argb(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

QRgb At(const QImage& argb, int x, int y)
{
    return reinterpret_cast<const QRgb*>(argb.constScanLine(y))[x];
}

bool Near(QRgb a, QRgb b, int tolerance = 2)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The fully opaque pixels of a sprite, which a solid draw in white copies as they are.
struct Sprite {
    struct Pixel {
        int dx, dy;
        QRgb colour;
    };
    std::vector<Pixel> pixels;
    int left = 0, right = 0, top = 0, bottom = 0;  // the opaque pixels' bounds

    explicit Sprite(const QImage& cell)
    {
        const QImage c = Argb(cell);
        left = c.width();
        top = c.height();
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x)
                if (const QRgb p = At(c, x, y); qAlpha(p) == 255) {
                    pixels.push_back({x, y, p});
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
    }

    // The share of the sprite's pixels that the picture shows at (x, y).
    double Shown(const QImage& picture, int x, int y) const
    {
        int same = 0;
        for (const Pixel& p : pixels) {
            const int px = x + p.dx, py = y + p.dy;
            if (px >= 0 && py >= 0 && px < picture.width() && py < picture.height()
                && Near(At(picture, px, py), p.colour))
                ++same;
        }
        return pixels.empty() ? 0.0 : double(same) / double(pixels.size());
    }
};

std::vector<Sprite> Sprites(const char* name, int width, int height, int count)
{
    const draw::Strip strip = LoadBuiltInCells(name, width, height, count, draw::LoadMasked);
    std::vector<Sprite> cells;
    cells.reserve(strip.CellCount());
    for (int k = 0; k < strip.CellCount(); ++k)
        cells.emplace_back(strip.Cell(k));
    return cells;
}

double BestShown(const std::vector<Sprite>& cells, const QImage& picture, int x, int y)
{
    double best = 0;
    for (const Sprite& s : cells)
        best = std::max(best, s.Shown(picture, x, y));
    return best;
}

// --- Graveyard ------------------------------------------------------------------

// Where the ghost shows as drawn: rows 1 and 2 carry the silent level trail, drawn over
// it, and the canvas's outermost pixels, which the scene never covers, keep pieces of
// ghosts drawn there before.
constexpr int SeenLeft = 1, SeenRight = Width - 2, SeenTop = 3, SeenBottom = Height - 2;

struct GhostSeen {
    int x, y;
    bool inside;  // wholly on the canvas, below the trail
};

class GhostFinder {
public:
    GhostFinder()
        : ghost(Sprites("vlm_ghosts.png", 32, 30, 3).at(0))
    {
    }

    // Every place where the ghost's known pixels are all as shown (at least a few of
    // them on the canvas).
    std::vector<GhostSeen> Find(const QImage& frame, std::optional<GhostSeen> last) const
    {
        if (last) {
            // Wholly in sight it fits one place only, within a step of the last.
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx)
                    if (Inside(last->x + dx, last->y + dy) && Matches(frame, last->x + dx, last->y + dy))
                        return {{last->x + dx, last->y + dy, true}};
        }
        std::vector<GhostSeen> found;
        for (int y = -30; y <= Height; ++y)
            for (int x = -32; x <= Width; ++x)
                if (Matches(frame, x, y))
                    found.push_back({x, y, Inside(x, y)});
        return found;
    }

    bool Inside(int x, int y) const
    {
        return x + ghost.left >= SeenLeft && x + ghost.right <= SeenRight && y + ghost.top >= SeenTop
            && y + ghost.bottom <= SeenBottom;
    }
    bool CrossesLeft(const GhostSeen& g) const { return g.x + ghost.left < SeenLeft; }
    bool CrossesRight(const GhostSeen& g) const { return g.x + ghost.right > SeenRight; }
    bool CrossesTop(const GhostSeen& g) const { return g.y + ghost.top < SeenTop; }
    bool CrossesBottom(const GhostSeen& g) const { return g.y + ghost.bottom > SeenBottom; }

private:
    // The sprite's pixels run row by row, so a row off the canvas is skipped whole.
    bool Matches(const QImage& frame, int x, int y) const
    {
        int known = 0;
        for (size_t row = 0; row + 1 < rowStart.size(); ++row) {
            if (y + int(row) < SeenTop || y + int(row) > SeenBottom)
                continue;
            for (size_t i = rowStart[row]; i < rowStart[row + 1]; ++i) {
                const Sprite::Pixel& p = ghost.pixels[i];
                const int px = x + p.dx;
                if (px < SeenLeft || px > SeenRight)
                    continue;
                if (!Near(At(frame, px, y + p.dy), p.colour))
                    return false;
                ++known;
            }
        }
        return known >= 8;
    }

    static std::vector<size_t> RowStarts(const Sprite& sprite)
    {
        std::vector<size_t> starts;
        for (const Sprite::Pixel& p : sprite.pixels)
            while (int(starts.size()) <= p.dy)
                starts.push_back(size_t(&p - sprite.pixels.data()));
        starts.push_back(sprite.pixels.size());
        return starts;
    }

    Sprite ghost;
    std::vector<size_t> rowStart = RowStarts(ghost);
};

// What one prepared scene shows over its frames: the ghost in each frame (empty when
// off the canvas, several places when what shows of it fits more than one), and the
// still scene, each pixel the colour it shows most often where the ghost is not.
struct GraveyardRun {
    std::vector<std::vector<GhostSeen>> ghost;
    QImage scene;
};

class GraveyardSeeds : public VisualiserTest {
protected:
    void SetUp() override
    {
        VisualiserTest::SetUp();
        StationLogoImage = QImage();  // the sky as the tiles give it
    }
    static GraveyardRun Run(uint32_t seed, int frames, bool withScene);
};

GraveyardRun GraveyardSeeds::Run(uint32_t seed, int frames, bool withScene)
{
    static const GhostFinder finder;
    FixClockSeed(true, seed);
    SpectrumCanvas->Surface().Clear();  // no ghost left at the edges by the seed before
    ChooseStyle(GraveyardStyle);
    GraveyardRun run;
    std::vector<std::vector<QRgb>> seen(withScene ? size_t(Width) * Height : 0);
    std::optional<GhostSeen> last;
    for (int f = 0; f < frames; ++f) {
        Frame();
        const QImage frame = Argb(Shown());
        std::vector<GhostSeen> ghost = finder.Find(frame, last);
        last = ghost.size() == 1 ? std::optional(ghost.front()) : std::nullopt;
        if (withScene) {
            std::vector<bool> covered(seen.size(), false);
            for (const GhostSeen& g : ghost)
                for (int y = std::max(0, g.y); y < std::min(Height, g.y + 30); ++y)
                    for (int x = std::max(0, g.x); x < std::min(Width, g.x + 32); ++x)
                        covered[size_t(y) * Width + x] = true;
            for (int y = 0; y < Height; ++y)
                for (int x = 0; x < Width; ++x)
                    if (!covered[size_t(y) * Width + x])
                        seen[size_t(y) * Width + x].push_back(At(frame, x, y));
        }
        run.ghost.push_back(std::move(ghost));
    }
    if (withScene) {
        run.scene = QImage(Width, Height, QImage::Format_ARGB32);
        run.scene.fill(Qt::transparent);
        for (int i = 0; i < Width * Height; ++i) {
            std::vector<QRgb>& colours = seen[size_t(i)];
            std::sort(colours.begin(), colours.end());
            QRgb most = 0;
            size_t mostCount = 0;
            for (size_t a = 0, b = 0; a < colours.size(); a = b) {
                while (b < colours.size() && colours[b] == colours[a])
                    ++b;
                if (b - a > mostCount) {
                    most = colours[a];
                    mostCount = b - a;
                }
            }
            run.scene.setPixel(i % Width, i / Width, most);
        }
    }
    return run;
}

// Slot i stands at x = 16 i - 11; the tombstone at slot t + 1 with no fence post at t,
// the pumpkin never at t - 1..t + 1, the cauldron never at t, t + 1 or beside the
// pumpkin, a fence post at every slot nothing covers, and the ghost starting inside.
TEST_F(GraveyardSeeds, EveryLayoutKeepsItsRules)
{
    const std::vector<Sprite> stones = Sprites("vlm_stones.png", 23, 28, 6);
    std::vector<Sprite> fence = Sprites("vlm_fence.png", 8, 35, 5);
    const std::vector<Sprite> pumpkins = Sprites("vlm_pumpkins.png", 26, 24, 6);
    const std::vector<Sprite> cauldrons = Sprites("vlm_claudron.png", 24, 21, 3);
    ASSERT_EQ(stones.size(), 6u);
    ASSERT_EQ(fence.size(), 5u);
    fence.pop_back();  // slots hold cells 0 to 3
    ASSERT_EQ(cauldrons.size(), 3u);
    std::set<int> tombstoneSlots;
    int ghostStartsSeen = 0;
    for (uint32_t seed = 1; seed <= 32; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const GraveyardRun run = Run(seed * 7919u, 100, true);
        const QImage& scene = run.scene;
        // Low down only the ghost's top shows, which may fit more than one place, or too
        // little of it to tell.
        const std::vector<GhostSeen>& start = run.ghost.front();
        if (!start.empty()) {
            ++ghostStartsSeen;
            EXPECT_TRUE(std::any_of(start.begin(), start.end(), [](const GhostSeen& g) {
                return g.x >= 3 && g.x <= 239 && g.y >= 3 && g.y <= 82;
            })) << "the ghost starts outside the canvas";
        }

        std::vector<int> stoneAt, pumpkinAt, cauldronAt;
        for (int slot = 1; slot <= 17; ++slot) {
            if (BestShown(stones, scene, 16 * slot - 11, 57) > 0.95)
                stoneAt.push_back(slot);
            if (slot <= 15 && BestShown(pumpkins, scene, 16 * slot - 5, 62) > 0.95)
                pumpkinAt.push_back(slot);
            if (slot <= 15 && BestShown(cauldrons, scene, 16 * slot - 4, 65) > 0.95)
                cauldronAt.push_back(slot);
        }
        ASSERT_EQ(stoneAt.size(), 1u);
        ASSERT_EQ(pumpkinAt.size(), 1u);
        ASSERT_EQ(cauldronAt.size(), 1u);
        const int t = stoneAt[0] - 1, p = pumpkinAt[0], c = cauldronAt[0];
        tombstoneSlots.insert(t);
        EXPECT_GE(t, 1);
        EXPECT_LE(t, 14);
        EXPECT_TRUE(p < t - 1 || p > t + 1) << "pumpkin " << p << ", tombstone slot " << t;
        EXPECT_TRUE(c != t && c != t + 1 && (c < p - 1 || c > p + 1))
            << "cauldron " << c << ", pumpkin " << p << ", tombstone slot " << t;
        EXPECT_LT(BestShown(fence, scene, 16 * t - 11, 51), 0.8) << "a fence post beside the tombstone";
        const std::set<int> covered{t, t + 1, t + 2, p, p + 1, c, c + 1};
        for (int slot = 1; slot <= 17; ++slot)
            if (!covered.count(slot)) {
                EXPECT_GT(BestShown(fence, scene, 16 * slot - 11, 51), 0.95) << "no fence post at slot " << slot;
            }
    }
    EXPECT_GE(tombstoneSlots.size(), 8u) << "the seeds give few layouts";
    EXPECT_GE(ghostStartsSeen, 24);
}

// The ghost moves by its speed along each axis it moves on, and leaves the canvas only to
// come back at an edge: the opposite one after a wrap, never from the middle.
TEST_F(GraveyardSeeds, TheGhostWrapsToTheOppositeEdge)
{
    const GhostFinder finder;
    int wrapsAcross = 0, wrapsDown = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const GraveyardRun run = Run(seed * 104729u, 700, false);
        std::optional<GhostSeen> before;  // where it was last seen
        bool away = false;
        for (size_t f = 0; f < run.ghost.size(); ++f) {
            const std::vector<GhostSeen>& now = run.ghost[f];
            if (now.empty()) {
                away = true;
                continue;
            }
            if (away && before) {
                for (const GhostSeen& g : now)
                    EXPECT_TRUE(finder.CrossesLeft(g) || finder.CrossesRight(g) || finder.CrossesTop(g)
                                || finder.CrossesBottom(g))
                        << "frame " << f << ": back at " << g.x << ", " << g.y << " inside the canvas";
                const GhostSeen& g = now.front();
                if ((finder.CrossesRight(*before) && finder.CrossesLeft(g))
                    || (finder.CrossesLeft(*before) && finder.CrossesRight(g)))
                    ++wrapsAcross;
                if ((finder.CrossesBottom(*before) && finder.CrossesTop(g))
                    || (finder.CrossesTop(*before) && finder.CrossesBottom(g)))
                    ++wrapsDown;
            }
            if (now.size() == 1 && now.front().inside && before && before->inside && !away) {
                const int dx = now.front().x - before->x, dy = now.front().y - before->y;
                EXPECT_LE(std::abs(dx), 3) << "frame " << f;
                EXPECT_LE(std::abs(dy), 3) << "frame " << f;
                if (dx != 0 && dy != 0) {
                    EXPECT_EQ(std::abs(dx), std::abs(dy)) << "frame " << f << ": the same speed on both axes";
                }
            }
            away = false;
            before = now.size() == 1 ? std::optional(now.front()) : std::nullopt;
        }
    }
    EXPECT_GT(wrapsAcross, 0);
    EXPECT_GT(wrapsDown, 0);
}

// --- Retro Grid -----------------------------------------------------------------

// A flat logo in a colour the grid never draws: its pixels of that exact colour are
// where the logo shows (its smoothed edge aside).
const QRgb LogoColour = qRgb(7, 249, 3);

struct LogoShown {
    int pixels = 0;
    QRect box;
    bool operator==(const LogoShown&) const = default;
};

LogoShown FindLogo(const QImage& frame)
{
    LogoShown shown;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if ((At(frame, x, y) & 0xffffff) == (LogoColour & 0xffffff)) {
                ++shown.pixels;
                shown.box |= QRect(x, y, 1, 1);
            }
    return shown;
}

// The logo flies from y -17 to 220 (238 frames), the next frame restarts it without
// drawing it, and the flight begins again: every frame shows what the frame 239 before
// it showed. It is in sight for about the first 104 frames of each flight, its middle
// near x 137, growing as it comes down.
TEST_F(VisualiserTest, TheRetroGridLogoFliesInAFlightOf239Frames)
{
    constexpr int Cycle = 239;
    QImage logo(Width, Height, QImage::Format_RGBA8888);
    logo.fill(QColor(LogoColour));
    StationLogoImage = logo;
    ChooseStyle(RetroGridStyle);
    std::vector<LogoShown> shown;
    for (int f = 0; f < 3 * Cycle + 5; ++f) {
        Frame();
        shown.push_back(FindLogo(Argb(Shown())));
    }
    for (size_t f = 0; f + Cycle < shown.size(); ++f)
        ASSERT_EQ(shown[f], shown[f + Cycle]) << "frame " << f << " and " << f + Cycle;
    std::vector<int> inSight;
    for (int f = 0; f < Cycle; ++f)
        if (shown[size_t(f)].pixels > 0)
            inSight.push_back(f);
    ASSERT_FALSE(inSight.empty());
    EXPECT_LE(inSight.front(), 2) << "it enters at the top at once";
    EXPECT_EQ(inSight.back() - inSight.front() + 1, int(inSight.size())) << "one stretch in sight";
    EXPECT_GE(inSight.size(), 95u);
    EXPECT_LE(inSight.size(), 110u);
    int widest = 0;
    for (int f : inSight) {
        const QRect box = shown[size_t(f)].box;
        EXPECT_NEAR(box.center().x(), 137, 3) << "frame " << f;
        if (box.top() > 0 && box.bottom() < Height - 2) {
            EXPECT_GE(box.width(), widest) << "frame " << f << ": it grows as it comes down";
            widest = box.width();
        }
    }
}

// --- Digital Clock --------------------------------------------------------------

// The digit a cell of the shown clock holds: the cell whose dark pixels differ least
// from the picture's dark pixels in that place.
int DigitShown(const QImage& frame, const draw::Strip& strip, int x, int y)
{
    auto dark = [](QRgb p) { return qGray(p) < 100; };
    int best = -1, bestDifference = 1 << 30;
    for (int d = 0; d <= 9; ++d) {
        const QImage cell = Argb(strip.Cell(d));
        int difference = 0;
        for (int cy = 0; cy < cell.height(); ++cy)
            for (int cx = 0; cx < cell.width(); ++cx) {
                const QRgb c = At(cell, cx, cy);
                const bool segment = qAlpha(c) > 128 && qGray(c) < 120;
                difference += segment != dark(At(frame, x + cx, y + cy));
            }
        if (difference < bestDifference) {
            best = d;
            bestDifference = difference;
        }
    }
    return best;
}

TEST_F(VisualiserTest, TheClockDrawsEachSecondAcrossMidnight)
{
    const draw::Strip big = LoadBuiltInCells("vlm_dig_clock.png", 32, 56, 11, draw::LoadMasked);
    const draw::Strip small = LoadBuiltInCells("vlm_dig_clock_sm.png", 16, 28, 10, draw::LoadMasked);
    QImage light(Width, Height, QImage::Format_RGBA8888);
    light.fill(Qt::white);
    StationLogoImage = light;
    ChooseStyle(DigitalClockStyle);
    for (const char* time : {"23:59:58", "23:59:59", "00:00:00", "00:00:01", "00:01:00"}) {
        SetClock(time);
        const int presents = Presents();
        Frame();
        EXPECT_EQ(Presents(), presents + 1) << time;
        const QImage frame = Argb(Shown());
        const QString text = QString::fromLatin1(time);
        const int bigX[] = {25, 67, 125, 167};
        const int bigAt[] = {0, 1, 3, 4};
        QString drawn = "xx:xx:xx";
        for (int i = 0; i < 4; ++i)
            drawn[bigAt[i]] = QChar('0' + DigitShown(frame, big, bigX[i], 16));
        drawn[6] = QChar('0' + DigitShown(frame, small, 209, 44));
        drawn[7] = QChar('0' + DigitShown(frame, small, 233, 44));
        EXPECT_EQ(drawn, text);
    }
}

}  // namespace
}  // namespace vistest
