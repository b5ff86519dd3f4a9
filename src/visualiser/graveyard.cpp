// Style 5 "Graveyard": a night scene laid out at random, drawn once into a cached
// pixmap; the bubbles, the cauldron, the ghost and the level trail move on every frame.
#include "audio/playback.h"
#include "platform/draw/canvas.h"
#include "platform/draw/strip.h"
#include "settings/random_numbers.h"
#include "ui/pictures.h"
#include "visualiser/spectrum_read.h"
#include "visualiser/styles.h"
#include "visualiser/tarray.h"

#include <array>

namespace {

// There are 17 slots 16 pixels apart. Slot i starts at 16i - 11, so slot 1 is at 5 and slot 17 at
// 261.
constexpr int SlotCount = 17;
// One trail value is kept per canvas column, 1 to 272.
constexpr int TrailLength = 272;
// A slot's content is -1 for empty, 0 to 3 for a fence cell, and 4 for the tombstone.
constexpr int EmptySlot = -1;
constexpr int TombstoneSlot = 4;
// Bubbles rise from y 75 by z pixels a frame. They wobble sideways above 56, switch to the second
// bubble cell at 30 or higher, and restart once above 12.
constexpr int BubbleStartY = 75;
constexpr int BubbleWobbleBelow = 56;
constexpr int BubbleHighUp = 30;
constexpr int BubbleRestartBelow = 12;
// Leaving past one bound puts the ghost at the other. Both ends lie off the canvas, so it drifts
// back in.
constexpr int GhostWrapLow = -32;
constexpr int GhostWrapRight = 304;
constexpr int GhostWrapBottom = 117;
constexpr float TrailFactor = 15.0f;
constexpr int TrailMaxLevel = 10;
// The logo shows through the sky at 20%.
constexpr float LogoAlpha = 0.2f;
constexpr int White = 255;

constexpr std::array<Rgb, 5> GroundColours{{{0, 175, 0}, {90, 90, 90}, {170, 75, 30}, {255, 200, 75}, {175, 230, 35}}};

struct Pictures {
    draw::Strip sky, cauldron, bubbles, fence, ghost, stones, tree, pumpkins;
} pics;

struct Slot {
    int x = 0;
    int width = 0;
    int content = EmptySlot;
};

// Indexed 1 to 17; element 0 is unused.
std::array<Slot, SlotCount + 1> GraveyardSlots;
// These layout values are chosen by InitGraveyardScene: slot numbers from 1 to 17 and cell indices
// into the strips.
int tombstoneSlot = 1, tombstoneCell = 0;
int pumpkinSlot = 1, pumpkinCell = 0;
int cauldronSlot = 1, cauldronCell = 0;
int treeX = 3, treeCell = 0;
int skyCell = 0;
Rgb groundColour{};
// When this is 1, DrawGraveyardFrame redraws the static scene and grabs it again; DrawScene sets
// it back to 0.
int GraveyardSceneDirty = 1;
QImage GraveyardScene;

// direction is a keypad digit other than 5. 7, 8 and 9 move up; 1, 2 and 3 move down; 1, 4 and 7
// move left; 3, 6 and 9 move right.
struct {
    int x = 0, y = 0, direction = 6, speed = 1, framesLeft = 0;
} ghost;

// Each frame shifts the trail right by one with the newest value at index 1. Values are column
// heights from the top.
TArray GraveyardTrail;
// Red runs from 179 to 255: it rises one per frame until it reaches 255, then falls until it
// reaches 179.
int trailRed = 180;
int trailRising = 1;

void LoadPictures()
{
    const int masked = draw::LoadMasked;
    // Loads a strip only while it is empty, so later scene starts reuse it.
    auto load = [](draw::Strip& strip, const char* name, int w, int h, int count, int flags) {
        if (strip.IsEmpty())
            strip = LoadBuiltInCells(name, w, h, count, flags);
    };
    load(pics.sky, "vlm_hallow_bg.png", 16, 85, 7, masked | draw::LoadFiltered);
    load(pics.cauldron, "vlm_claudron.png", 24, 21, 3, masked);
    load(pics.bubbles, "vlm_claudron_bubbles.png", 10, 10, 2, masked);
    load(pics.fence, "vlm_fence.png", 8, 35, 5, masked);
    load(pics.ghost, "vlm_ghosts.png", 32, 30, 3, masked);
    load(pics.stones, "vlm_stones.png", 23, 28, 6, masked);
    load(pics.tree, "vlm_tree.png", 50, 60, 7, masked);
    load(pics.pumpkins, "vlm_pumpkins.png", 26, 24, 6, masked);
}

int CauldronX()
{
    // Slot s puts the cauldron at 16s - 4; slot 3, for example, gives x 44.
    return 16 * cauldronSlot - 4;
}

void RestartBubble(TSnowflake& bubble)
{
    bubble.x = CauldronX() + RandomInt(0, 13);
    // z is the rise per frame, 1 or 2 pixels.
    bubble.z = RandomInt(1, 2);
    bubble.y = BubbleStartY;
}

void SpawnCauldronBubbles()
{
    for (int i = 0; i < 3; ++i) {
        TSnowflake bubble;
        RestartBubble(bubble);
        // Bubbles live in the shared SnowflakeList, which InitGraveyardScene clears before these
        // three are added.
        SnowflakeList.push_back(bubble);
    }
}

int RandomDirection()
{
    int direction;
    // 5 is excluded because it gives dx and dy of 0, which would leave the ghost still.
    do
        direction = RandomInt(1, 9);
    while (direction == 5);
    return direction;
}

void NewGhostCourse()
{
    ghost.direction = RandomDirection();
    ghost.speed = RandomInt(1, 3);
    ghost.framesLeft = RandomInt(25, 50);
}

void ChooseGroundColour()
{
    int entry;
    // Tree cells 0-1 take entries 0-2, cells 2-5 take entries 2-4, and cell 6 takes any of the
    // five.
    if (treeCell <= 1)
        entry = RandomInt(0, 2);
    else if (treeCell <= 5)
        entry = RandomInt(2, 4);
    else
        entry = RandomInt(0, 4);
    groundColour = GroundColours[entry];
}

void LayOutSlots()
{
    for (int i = 1; i <= SlotCount; ++i) {
        Slot& slot = GraveyardSlots[i];
        slot.width = RandomInt(4, 10);
        // width is the length of the ground marks drawn under the slot at rows 81 and 82.
        slot.x = 16 * i - 11;
        // The tombstone takes slot t + 1, and slots t and t + 2 stay empty so no fence touches it.
        // With t at most 14, all three fit within 17.
        if (i == tombstoneSlot || i == tombstoneSlot + 2)
            slot.content = EmptySlot;
        else if (i == tombstoneSlot + 1)
            slot.content = TombstoneSlot;
        else
            slot.content = RandomInt(0, 3);
    }
}

void DrawScene(draw::Canvas& canvas)
{
    canvas.SetBlend(draw::Blend::Solid);
    // 17 sky cells 16 wide tile x from 1 to 272.
    for (int i = 0; i < SlotCount; ++i)
        canvas.DrawStripCell(pics.sky, skyCell, float(1 + 16 * i), 1);
    canvas.SetBlend(draw::Blend::Alpha);
    canvas.SetAlpha(LogoAlpha);
    canvas.DrawPicture(StationLogoImage, 0, 0);
    canvas.SetBlend(draw::Blend::Solid);
    canvas.SetColour(0, 0, 0);
    // Under each slot's marks the black edge moves up to row 81 and the ground colour fills row
    // 82, leaving notches.
    canvas.FillRect(1, 82, 272, 1);
    for (int i = 1; i <= SlotCount; ++i)
        canvas.FillRect(float(GraveyardSlots[i].x), 81, float(GraveyardSlots[i].width), 1);
    SetColour(canvas, groundColour);
    canvas.FillRect(1, 83, 272, 3);
    for (int i = 1; i <= SlotCount; ++i)
        canvas.FillRect(float(GraveyardSlots[i].x), 82, float(GraveyardSlots[i].width), 1);
    canvas.SetColour(White, White, White);
    canvas.DrawStripCell(pics.tree, treeCell, float(treeX), 25);
    for (int i = 1; i <= SlotCount; ++i) {
        const Slot& slot = GraveyardSlots[i];
        // Contents 0 to 3 are fence cells drawn at y 51, and 4 is the tombstone drawn at y 57;
        // empty slots draw nothing.
        if (slot.content >= 0 && slot.content < TombstoneSlot)
            canvas.DrawStripCell(pics.fence, slot.content, float(slot.x), 51);
        else if (slot.content == TombstoneSlot)
            canvas.DrawStripCell(pics.stones, tombstoneCell, float(slot.x), 57);
    }
    // A pumpkin slot p from 1 to 15 places it at x 11 to 235.
    canvas.DrawStripCell(pics.pumpkins, pumpkinCell, float(16 * pumpkinSlot - 5), 62);
    // The whole static scene is kept so later frames paste it instead of rebuilding it.
    GraveyardScene = canvas.Grab(0, 0, draw::CanvasWidth, draw::CanvasHeight);
    GraveyardSceneDirty = 0;
}

void DrawCauldronBubbles(draw::Canvas& canvas)
{
    for (TSnowflake& bubble : SnowflakeList) {
        if (bubble.y < BubbleWobbleBelow)
            bubble.x += RandomInt(-1, 1);
        bubble.y -= bubble.z;
        canvas.DrawStripCell(pics.bubbles, bubble.y <= BubbleHighUp ? 1 : 0, float(bubble.x), float(bubble.y));
        // The restart comes after drawing, so the highest position is shown once.
        if (bubble.y < BubbleRestartBelow)
            RestartBubble(bubble);
    }
}

int Wrapped(int v, int low, int high)
{
    // There is no modular wrap: any step past a bound jumps to the opposite bound, so x 305
    // becomes -32.
    if (v < low)
        return high;
    if (v > high)
        return low;
    return v;
}

void MoveGhost(draw::Canvas& canvas)
{
    // GhostBlink picks the ghost cell; InitGraveyardScene resets it to 0.
    canvas.DrawStripCell(pics.ghost, GhostBlink, float(ghost.x), float(ghost.y));
    // When the course ends, the ghost stays in place this frame and takes a new direction, speed
    // and length of 25 to 50 frames.
    if (ghost.framesLeft <= 0) {
        NewGhostCourse();
        return;
    }
    --ghost.framesLeft;
    const int d = ghost.direction;
    // Direction 9, for example, gives dx 1 and dy -1, which moves up and to the right.
    const int dx = (d == 1 || d == 4 || d == 7) ? -1 : (d == 3 || d == 6 || d == 9) ? 1 : 0;
    const int dy = (d == 7 || d == 8 || d == 9) ? -1 : (d == 1 || d == 2 || d == 3) ? 1 : 0;
    if (dx != 0)
        ghost.x = Wrapped(ghost.x + dx * ghost.speed, GhostWrapLow, GhostWrapRight);
    if (dy != 0)
        ghost.y = Wrapped(ghost.y + dy * ghost.speed, GhostWrapLow, GhostWrapBottom);
}

int TrailLevel(int channelOffset)
{
    // Offsets 0 and 1 read the two channels' lowest band, scaled by 15 and capped at level 10.
    return SpectrumLevel(ReadChannelLowestBand(channelOffset), TrailFactor, TrailMaxLevel);
}

void DrawTrail(draw::Canvas& canvas)
{
    GraveyardTrail.ShiftRight(1);
    GraveyardTrail.SetValue(1, TrailLevel(0) + 1);
    // Index 1 becomes (left + 1 + right) * 2. Levels 3 and 4 give 16 pixels, and both at 10 give
    // 42.
    GraveyardTrail.SetValue(1, (GraveyardTrail.GetValue(1) + TrailLevel(1)) * 2);
    canvas.SetColour(trailRed, 0, 0);
    // The column at x = i is drawn from y 1 down by the trail's value there.
    for (int i = 1; i <= TrailLength; ++i)
        canvas.FillRect(float(i), 1, 1, float(GraveyardTrail.GetValue(i)));
}

void StepTrailRed()
{
    if (trailRising == 1) {
        if (++trailRed > 254)
            trailRising = 0;
    } else if (--trailRed < 180) {
        trailRising = 1;
    }
}

}  // namespace

void MakeGraveyardState()
{
    // Creates the 272-by-1 array that InitGraveyardScene zeroes and DrawTrail shifts.
    GraveyardTrail = TArray::Create(TrailLength, 1);
}

void InitGraveyardScene()
{
    SnowflakeList.clear();
    SeedRandomFromClock();
    // The tombstone slot is at most 14 so that t + 2 stays within 17.
    tombstoneSlot = RandomInt(1, 14);
    const int t = tombstoneSlot;
    // The pumpkin avoids t - 1 to t + 1, and the cauldron avoids t, t + 1 and the pumpkin's slot
    // with its neighbours. With t 5 and pumpkin 9, the cauldron cannot take 5, 6, 8, 9 or 10.
    do
        pumpkinSlot = RandomInt(1, 15);
    while (pumpkinSlot >= t - 1 && pumpkinSlot <= t + 1);
    do
        cauldronSlot = RandomInt(1, 15);
    while (cauldronSlot == t || cauldronSlot == t + 1
           || (cauldronSlot >= pumpkinSlot - 1 && cauldronSlot <= pumpkinSlot + 1));
    pumpkinCell = RandomInt(0, 5);
    // Bubbles start at CauldronX, so they are spawned after cauldronSlot is chosen.
    SpawnCauldronBubbles();
    LoadPictures();
    skyCell = RandomInt(0, 6);
    GraveyardSceneDirty = 1;
    // The tree goes left (x 3 to 50) or right (172 to 222) with even odds.
    treeX = RandomInt(0, 1) == 0 ? RandomInt(3, 50) : RandomInt(172, 222);
    treeCell = RandomInt(0, 6);
    tombstoneCell = RandomInt(0, 5);
    cauldronCell = RandomInt(0, 2);
    // The ground colour depends on treeCell, so it is chosen after it.
    ChooseGroundColour();
    // Slots depend on tombstoneSlot, which was chosen above.
    LayOutSlots();
    GhostBlink = 0;
    GhostBlinkRising = 1;
    ghost.x = int(3 + RandomReal(240 - 3));
    ghost.y = int(3 + RandomReal(83 - 3));
    ghost.direction = RandomDirection();
    ghost.framesLeft = RandomInt(30, 100);
    ghost.speed = RandomInt(1, 3);
    trailRed = int(180 + RandomReal(255 - 180));
    for (int i = 1; i <= TrailLength; ++i)
        GraveyardTrail.SetValue(i, 0);
    trailRising = 1;
}

void DrawGraveyardFrame()
{
    draw::Canvas* canvas = CanvasCurrent();
    if (!canvas)
        return;
    canvas->SetColour(White, White, White);
    // A dirty scene is drawn fresh and grabbed. Otherwise the cached copy is pasted, or nothing if
    // it is null.
    if (GraveyardSceneDirty == 1)
        DrawScene(*canvas);
    else if (!GraveyardScene.isNull())
        canvas->DrawPixmap(GraveyardScene, 0, 0);
    // The moving parts are layered in order: bubbles, the cauldron over them, the ghost, then the
    // trail on top.
    DrawCauldronBubbles(*canvas);
    canvas->DrawStripCell(pics.cauldron, cauldronCell, float(CauldronX()), 65);
    MoveGhost(*canvas);
    DrawTrail(*canvas);
    canvas->Present();
    // Red changes after Present, so the next frame uses the new value.
    StepTrailRed();
}
