/*
 * Draws a word-search board as a grid of letter cells and turns a finger's sweep across it into a
 * word. Setup builds the cells from a Board and keeps a copy that the later lookups read. Pointer
 * events then run a selection: the cell under the finger is snapped to a straight line, a bar and
 * letter colours follow it, and on release the spelled word goes to GameManager, whose answer
 * decides whether a lasting bar is added. Hints use the same cells and the same copy. Clear
 * returns the grid to an empty, invisible state between boards.
 */
#include "puzzle/CharacterGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/CanvasGroup.h"
#include "platform/ClassRegistry.h"
#include "platform/Engine.h"
#include "platform/GridLayout.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "platform/Utf8.h"
#include "puzzle/CharacterGridItem.h"
#include "puzzle/GameManager.h"
#include "puzzle/HeaderHooks.h"

namespace Vellum::WordSearch {

using Platform::Color;
using Platform::Image;
using Platform::Node;
using Platform::Vec2;

namespace {

// Anchors run from 0 at the bottom to 1 at the top, so {0, 1} is the parent's top left corner.
constexpr Vec2 kTopLeft{0, 1};
constexpr int kInitialCells = 25;
constexpr float kGridFadeSeconds = 0.5f;
constexpr float kFloatRise = 75;
constexpr float kFloatSeconds = 1.0f;

int Sign(int v) {
    return (v > 0) - (v < 0);
}

// Steps and length of the straight line from start to end, as GetWord and SetTextColor walk it.
struct Line {
    int rowStep, colStep, length;
};
// Right only for rows, columns and exact 45-degree diagonals, which is why a selection goes
// through SnapEnd first. Length counts steps, not cells: from {2, 5} to {2, 1} the steps are 0 and
// -1 and the length is 4, and the callers loop with i <= length to visit all five cells. Equal
// positions give length 0, a single cell.
Line LineBetween(Position start, Position end) {
    int dr = end.row - start.row, dc = end.col - start.col;
    return {Sign(dr), Sign(dc), std::max(std::abs(dr), std::abs(dc))};
}

// With both anchors on one point, anchoredPosition is an offset from the parent's top left corner
// and sizeDelta is the plain size. Bars, markers and floating words need this because their
// positions are taken straight from the cells.
void AnchorTopLeft(Node& node) {
    node.anchorMin = kTopLeft;
    node.anchorMax = kTopLeft;
}

} // namespace

// A missing manager counts as an inactive board. OnPointerUp relies on that when it uses
// Instance() without a null check of its own.
bool CharacterGrid::BoardActive() const {
    GameManager* gm = GameManager::Instance();
    return gm && gm->ActiveGameState == GameManager::GameState::BoardActive;
}

// The parent takes ownership of the copy and the caller gets a plain pointer to it. Null means
// there was no template or parent, or cloning failed, and callers must check for it. The copy is
// switched on explicitly, so a template may itself be kept inactive.
Node* CharacterGrid::CreateFromTemplate(Node* templateNode, const char* what, Node* parent) const {
    if (!templateNode || !parent) {
        Platform::Log::Error(std::string("[CharacterGrid] no ") + what + " template");
        return nullptr;
    }
    auto copy = Platform::Scene::Clone(*templateNode);
    if (!copy) return nullptr;
    copy->SetActive(true);
    return parent->AddChild(std::move(copy));
}

// Anchors at opposite corners with a zero sizeDelta stretch the container over the whole grid
// node. The containers therefore share one coordinate space, and a cell's anchoredPosition can be
// given unchanged to a bar, marker or label in a sibling container.
Node* CharacterGrid::CreateContainer(const std::string& name) {
    Node* container = node()->CreateChild(name);
    container->anchoredPosition = {0, 0};
    container->anchorMin = {0, 0};
    container->anchorMax = {1, 1};
    container->sizeDelta = {0, 0};
    return container;
}

// Handed to the cell pool as its preparation callback. It sets the look that does not depend on
// the board; Setup later overrides the colour and the offset and adds the scale for the current
// cell size. A cell without a label is passed over here and reported by Setup.
void CharacterGrid::PrepareCharacterGridItem(Node& cell) const {
    auto* item = cell.GetComponent<CharacterGridItem>();
    if (!item || !item->characterText) return;
    item->characterText->font = letterFont;
    item->characterText->fontSize = letterFontSize;
    item->characterText->color = letterColor;
    item->characterText->node()->anchoredPosition = letterOffsetInCell;
}

// The size set here is the unscaled one; ShowLetterHint replaces it with the size for the current
// board. An empty sprite setting leaves the template's own sprite in place, and raycastTarget is
// off so that a marker does not take the finger from the grid.
void CharacterGrid::PrepareHighlightLetterImage(Node& marker) const {
    AnchorTopLeft(marker);
    marker.sizeDelta = {highlightLetterSize, highlightLetterSize};
    if (auto* image = marker.GetComponent<Image>()) {
        if (!highlightLetterSprite.empty()) image->sprite = highlightLetterSprite;
        image->color = highlightLetterColor;
        image->raycastTarget = false;
    }
}

// Runs once: gridContainer doubles as the "already done" flag. Sibling order is drawing order, so
// the sequence below matters. From back to front it gives backing, underlay, letters, overlay and
// letter markers. The containers must exist before the pools and before the first
// CreateNewHighlight, which pick their parents from them.
void CharacterGrid::Initialize() {
    if (gridContainer) return;
    if (!node()->GetComponent<Platform::Graphic>()) {
        // An invisible surface, so that the whole rectangle takes the finger, gaps included.
        node()->AddComponent<Image>()->color = Color::Clear();
    }
    gridContainer = CreateContainer("grid_container");
    gridContainer->AddComponent<Platform::GridLayout>();
    gridContainer->AddComponent<Platform::CanvasGroup>();
    gridOverlayContainer = CreateContainer("grid_overlay_container");
    if (highlightPosition == HighlighPosition::BelowLetters) {
        gridUnderlayContainer = CreateContainer("grid_underlay_container");
        gridUnderlayContainer->SetAsFirstSibling();
        // A fully transparent backing colour means no backing container, and CreateNewHighlight
        // takes its absence as the sign to make no backings.
        if (highlightBackingColor.a > 0) {
            gridBackingContainer = CreateContainer("grid_backing_container");
            // Moved to the front after the underlay was, so it ends up behind the underlay and the
            // coloured bars cover their backings.
            gridBackingContainer->SetAsFirstSibling();
        }
    }
    highlighLetterContainer = CreateContainer("highligh_letter_container");

    Node* pool = node()->CreateChild("character_pool");
    pool->SetActive(false);
    // The callbacks given to both pools capture this, so the grid must stay at its address for as
    // long as the pools may call them.
    characterPool = Vellum::ObjectPool(m_CellTemplate, kInitialCells, pool,
                                       Vellum::ObjectPool::PoolBehaviour::SetActive,
                                       [this](Node& cell) { PrepareCharacterGridItem(cell); });
    highlightLetterPool =
        Vellum::ObjectPool(m_LetterMarkerTemplate, 1, highlighLetterContainer,
                           Vellum::ObjectPool::PoolBehaviour::SetActive,
                           [this](Node& marker) { PrepareHighlightLetterImage(marker); });
    // A template without height is ignored because PositionHighlight divides by barHeight_.
    if (m_HighlightTemplate && m_HighlightTemplate->sizeDelta.y > 0)
        barHeight_ = m_HighlightTemplate->sizeDelta.y;

    characterItems.clear();
    highlights.clear();
    // This bar serves each drag in turn and is never put in highlights, so Clear hides it but does
    // not destroy it.
    selectingHighlight = CreateNewHighlight();
    ShowSelectingHighlight(false);
    selectingPointerId = -1;
}

// The column count is fixed, so cells wrap into rows in the order they are added. Setup must
// therefore add them row by row, left to right.
float CharacterGrid::SetupGridContainer(int rows, int columns, int cellSize) {
    (void)rows; // the row count follows from the number of cells
    auto* layout = gridContainer->GetComponent<Platform::GridLayout>();
    layout->cellSize = {float(cellSize), float(cellSize)};
    layout->childAlignment = Platform::TextAnchor::MiddleCenter;
    layout->constraint = Platform::GridLayout::Constraint::FixedColumnCount;
    layout->constraintCount = columns;
    return float(cellSize);
}

// Clear has to come before the new cells are taken, since it hands the old ones back to the pool
// and empties characterItems. The board is stored only once the cells are complete.
void CharacterGrid::Setup(const Board& board, int cellSizes) {
    if (!gridContainer) Initialize();
    // These row counts pair up by index with hintFxSizes: a board of 8 rows takes hintFxSizes[2].
    // A row count not listed leaves hintSize as it was.
    static constexpr int kSizes[] = {4, 6, 8, 10, 12};
    for (size_t i = 0; i < std::size(kSizes); ++i)
        if (board.rows == kSizes[i]) hintSize = hintFxSizes[i];
    // One effect per letter of the longest word the board can hold.
    int longest = std::max(board.rows, board.cols);
    // The pool only grows. After a 12 x 12 board, an 8 x 8 one reuses the first effects and makes
    // none. The copies share the template's parent rather than the grid's, which is why
    // ShowWordHint places them by world position.
    while (hintFxT && int(_hintPool.size()) < longest) {
        Node* copy = CreateFromTemplate(hintFxT, "hint effect", hintFxT->parent());
        if (!copy) break;
        copy->localScale = {1, 1};
        copy->SetActive(false);
        _hintPool.push_back(copy);
    }
    Clear();

    currentCellSize = SetupGridContainer(board.rows, board.cols, cellSizes);
    // Letters are fitted by scaling the label, not by changing its font size. With maxCellSize 120
    // and cells of 60 the scale is 0.5. A maxCellSize of zero or less falls back to 1 instead of
    // dividing by it.
    currentScale = maxCellSize > 0 ? currentCellSize / maxCellSize : 1;
    for (size_t r = 0; r < board.boardCharacters.size(); ++r) {
        auto& row = characterItems.emplace_back();
        for (size_t c = 0; c < board.boardCharacters[r].size(); ++c) {
            Node* cell = characterPool.GetObject(gridContainer);
            auto* item = cell ? cell->GetComponent<CharacterGridItem>() : nullptr;
            if (!item || !item->characterText) {
                Platform::Log::Error("[CharacterGrid] the cell template has no letter label");
                return;
            }
            item->Row = int(r);
            item->Col = int(c);
            // Cells come from a pool and may still carry the mark of a word found on an earlier
            // board, which would lock their colour in SetTextColor.
            item->IsHighlighted = false;
            Platform::Text* label = item->characterText;
            label->SetText(Platform::Utf8::FromUtf16({&board.boardCharacters[r][c], 1}));
            label->color = letterColor;
            label->node()->localScale = {currentScale, currentScale};
            label->node()->anchoredPosition = ScaledLetterOffset();
            row.push_back(item);
        }
    }
    // A copy, so later changes to the caller's board, such as newly found words, do not show up
    // here.
    currentBoard = board;

    auto* group = gridContainer->GetComponent<Platform::CanvasGroup>();
    // A fade still running from an earlier Setup would keep writing alpha and fight the new one.
    Platform::Tween::KillTweensOf(group);
    group->alpha = 0;
    Platform::Tween::Fade(group, 1, kGridFadeSeconds).SetEase(Platform::Ease::OutCubic);
}

// Leaves the letter colours alone: OnPointerUp restores them before calling this, and after Clear
// the next Setup repaints the cells. A selectingPointerId of -1 means no finger owns the grid,
// which lets OnPointerDown accept a new one.
void CharacterGrid::EndSelection() {
    isSelecting = false;
    selectingPointerId = -1;
    startCharacter = lastEndCharacter = nullptr;
    ShowSelectingHighlight(false);
}

void CharacterGrid::ShowSelectingHighlight(bool shown) {
    if (!selectingHighlight) return;
    selectingHighlight->node()->SetActive(shown);
    if (Node* backing = BackingOf(selectingHighlight)) backing->SetActive(shown);
}

// Null when the bar was made without a backing, so callers test the result instead of asking how
// the grid is configured.
Node* CharacterGrid::BackingOf(const Image* bar) const {
    auto it = _barBackings.find(bar);
    return it == _barBackings.end() ? nullptr : it->second;
}

void CharacterGrid::Clear() {
    // A drag still in progress belongs to the board that is going away.
    EndSelection();
    characterPool.ReturnAllObjectsToPool();
    highlightLetterPool.ReturnAllObjectsToPool();
    characterItems.clear();
    for (Image* bar : highlights) {
        // The backing is found through the bar's pointer, so it is destroyed and its map entry
        // erased before the bar itself goes.
        if (Node* backing = BackingOf(bar)) backing->Destroy();
        _barBackings.erase(bar);
        bar->node()->Destroy();
    }
    highlights.clear();
    barCells_.clear();
    for (Node* fx : _hintPool)
        fx->SetActive(false);
    if (gridContainer) {
        auto* group = gridContainer->GetComponent<Platform::CanvasGroup>();
        Platform::Tween::KillTweensOf(group);
        group->alpha = 0;
    }
}

// Null for a position outside the built cells, negative ones included. The sign is tested before
// the cast to size_t, which would turn -1 into a huge index.
CharacterGridItem* CharacterGrid::ItemAt(Position p) const {
    if (p.row < 0 || size_t(p.row) >= characterItems.size()) return nullptr;
    auto& row = characterItems[size_t(p.row)];
    return p.col >= 0 && size_t(p.col) < row.size() ? row[size_t(p.col)] : nullptr;
}

Vec2 CharacterGrid::CellScreenCenter(Position p) const {
    CharacterGridItem* item = ItemAt(p);
    return item ? item->node()->ScreenCenter() : Vec2{};
}

// Transforming a unit vector along x yields the grid's scale on screen: at a scale of 1.5, cells
// of 80 are 120 apart. Before Initialize there is no matrix to ask, so the unscaled size is
// returned.
float CharacterGrid::ScreenCellSpacing() const {
    if (!gridContainer) return currentCellSize;
    return currentCellSize * gridContainer->worldMatrix().ApplyVector({1, 0}).Length();
}

// Flips y, since pointer and canvas coordinates count it in opposite directions, then tests the
// point in each cell's local space, where the origin is the cell's centre. Null means the point is
// over no cell.
CharacterGridItem* CharacterGrid::GetCharacterItemAtPosition(Vec2 screenPoint) const {
    Vec2 canvasPoint{screenPoint.x, Platform::Engine::CanvasSize().y - screenPoint.y};
    float half = currentCellSize * 0.5f;
    for (auto& row : characterItems) {
        for (CharacterGridItem* item : row) {
            Vec2 local = item->node()->worldMatrix().Inverse().Apply(canvasPoint);
            float x = local.x + half, y = local.y + half;
            // The range is half open, so a point on a shared edge belongs to one cell. With a size
            // of 80, local x = -40 is inside and +40 already falls to the neighbour.
            if (x >= 0 && x < currentCellSize && y >= 0 && y < currentCellSize) return item;
        }
    }
    return nullptr;
}

// The size of b with the sign of a, zero counting as positive: (-5, 3) gives -3.
int CharacterGrid::AssignKeepSign(int a, int b) {
    int magnitude = std::abs(b);
    return a >= 0 ? magnitude : -magnitude;
}

// Bends the line from start to the touched cell onto the nearest row, column or diagonal. From {0,
// 0}, cell {2, 5} is more than twice as far across as down and snaps to the row, {0, 5}; cell {3,
// 5} is not and becomes the diagonal {3, 3}. An exact diagonal comes out unchanged, whichever way
// it leans.
Position CharacterGrid::SnapEnd(Position start, Position cell, int cols) {
    int dr = cell.row - start.row, dc = cell.col - start.col;
    if (dc == 0 || dr == 0 || dr == dc) return cell;
    int adr = std::abs(dr), adc = std::abs(dc);
    if (adc > adr) {
        if (adc - adr > adr)
            dr = 0;
        else
            dc = AssignKeepSign(dc, dr);
    } else {
        if (adr - adc > adc)
            dc = 0;
        else
            dc = AssignKeepSign(dc, dr);
    }
    // Only a diagonal can leave the grid here, and only sideways.
    if (start.col + dc < 0) {
        dc = -start.col;
        dr = AssignKeepSign(dr, dc);
    } else if (start.col + dc >= cols) {
        // Both parts shrink together so the line stays diagonal. With 6 columns, start {0, 3} and
        // cell {4, 5}, dc first grows to 4 and would reach column 7; it is cut to 2, dr follows,
        // and the end is {2, 5}.
        dc = cols - 1 - start.col;
        dr = AssignKeepSign(dr, dc);
    }
    return {start.row + dr, start.col + dc};
}

// Over no cell, the last end is kept, so a finger that strays off the grid does not lose the
// selection.
void CharacterGrid::UpdateSelectingHighlight(Vec2 screenPosition) {
    if (!isSelecting || !startCharacter || !currentBoard) return;
    CharacterGridItem* end = lastEndCharacter;
    if (CharacterGridItem* cell = GetCharacterItemAtPosition(screenPosition)) {
        Position snapped = SnapEnd({startCharacter->Row, startCharacter->Col},
                                   {cell->Row, cell->Col}, currentBoard->cols);
        if (CharacterGridItem* item = ItemAt(snapped)) end = item;
    }
    if (!end) return;
    // The old line is restored before the new one is painted. The other way round, cells that lie
    // on both lines would lose their highlight. Passing false leaves the cells unmarked, so this
    // colouring can be undone.
    if (lastEndCharacter) SetTextColor(startCharacter, lastEndCharacter, letterColor, false);
    PositionHighlight(selectingHighlight, startCharacter, end);
    SetTextColor(startCharacter, end, letterHighlightedColor, false);
    lastEndCharacter = end;
}

// Includes both end cells, so {0, 0} to {0, 3} yields four letters in sweep order. A walk that
// leaves the board stops there and returns what it has, and without a board the word is empty.
std::u16string CharacterGrid::GetWord(Position start, Position end) const {
    std::u16string word;
    if (!currentBoard) return word;
    Line line = LineBetween(start, end);
    for (int i = 0; i <= line.length; ++i) {
        Position p{start.row + i * line.rowStep, start.col + i * line.colStep};
        if (!currentBoard->Contains(p)) break;
        word.push_back(currentBoard->boardCharacters[size_t(p.row)][size_t(p.col)]);
    }
    return word;
}

// A second finger is ignored while one is dragging. Start and end begin on the same cell, so
// releasing without moving submits a single letter.
void CharacterGrid::OnPointerDown(const Platform::PointerEvent& e) {
    if (selectingPointerId != -1 || !BoardActive()) return;
    CharacterGridItem* cell = GetCharacterItemAtPosition(e.position);
    if (!cell) return;
    isSelecting = true;
    selectingPointerId = e.pointerId;
    startCharacter = lastEndCharacter = cell;
    if (selectingHighlight) {
        // Chosen once per drag; a word found by this drag inherits exactly this colour through
        // HighlightWord.
        AssignHighlighColor(selectingHighlight);
        ShowSelectingHighlight(true);
    }
    UpdateSelectingHighlight(e.position);
}

void CharacterGrid::OnDrag(const Platform::PointerEvent& e) {
    if (e.pointerId == selectingPointerId && BoardActive()) UpdateSelectingHighlight(e.position);
}

void CharacterGrid::OnPointerUp(const Platform::PointerEvent& e) {
    if (selectingPointerId == -1 || e.pointerId != selectingPointerId) return;
    if (startCharacter && lastEndCharacter && BoardActive()) {
        // Undoes the temporary colouring first, so a refused word leaves no trace. For an accepted
        // one ShowWord paints the letters again, this time for good.
        SetTextColor(startCharacter, lastEndCharacter, letterColor, false);
        Position start{startCharacter->Row, startCharacter->Col};
        Position end{lastEndCharacter->Row, lastEndCharacter->Col};
        std::optional<std::u16string> result =
            GameManager::Instance()->OnWordSelected(GetWord(start, end));
        if (!result) {
            HeaderHooks::ShowResultFX(false);
        } else {
            // The text that floats up is the one OnWordSelected returned, not necessarily the
            // letters as swept.
            ShowWord(start, end, *result, true);
            HeaderHooks::ShowResultFX(true);
            HeaderHooks::SetHintMode(false);
        }
    }
    // Reached even when the board is no longer active, so the bar is hidden and the finger
    // released in that case too.
    EndSelection();
}

// Makes an unplaced bar, with a backing if the grid has a backing container; PositionHighlight
// must follow. Null when the template is missing or has no Image. The caller decides whether the
// bar goes into highlights.
Image* CharacterGrid::CreateNewHighlight() {
    Node* parent = highlightPosition == HighlighPosition::BelowLetters && gridUnderlayContainer
                       ? gridUnderlayContainer
                       : gridOverlayContainer;
    Node* bar = CreateFromTemplate(m_HighlightTemplate, "highlight", parent);
    auto* image = bar ? bar->GetComponent<Image>() : nullptr;
    if (!image) return nullptr;
    bar->SetName("highlight");
    AnchorTopLeft(*bar);
    image->raycastTarget = false;
    if (!highlightSprite.empty()) {
        image->type = Image::Type::Sliced;
        image->sprite = highlightSprite;
    }
    AssignHighlighColor(image);
    if (gridBackingContainer) {
        if (Node* backing =
                CreateFromTemplate(m_HighlightTemplate, "highlight", gridBackingContainer)) {
            backing->SetName("highlight_backing");
            AnchorTopLeft(*backing);
            if (auto* backingImage = backing->GetComponent<Image>()) {
                backingImage->raycastTarget = false;
                backingImage->type = image->type;
                backingImage->sprite = image->sprite;
                backingImage->color = highlightBackingColor;
            }
            // Keyed by the bar's image, which lets PositionHighlight, ShowSelectingHighlight and
            // Clear treat the pair as one.
            _barBackings[image] = backing;
        }
    }
    // The live selection stays on top of every bar.
    if (selectingHighlight) selectingHighlight->node()->SetAsLastSibling();
    return image;
}

void CharacterGrid::AssignHighlighColor(Image* highlight) {
    if (!highlight) return;
    if (highlightColors.empty()) {
        Platform::Log::Error("[CharacterGrid] Highlight Colors is empty.");
        highlight->color = Color::White();
        return;
    }
    // HighlightWord just keeps counting up, and the index is wrapped here: with three colours, 3
    // becomes 0. The empty list was handled above, as a remainder by zero is undefined.
    _highlightColorIdx %= int(highlightColors.size());
    highlight->color = highlightColors[size_t(_highlightColorIdx)];
}

// Lays the bar from the outer edge of one cell to the outer edge of the other, centred between
// them, and moves the backing with it.
void CharacterGrid::PositionHighlight(Image* highlight, const CharacterGridItem* start,
                                      const CharacterGridItem* end) {
    if (!highlight || !start || !end) return;
    Vec2 a = start->node()->anchoredPosition, b = end->node()->anchoredPosition;
    Vec2 d = b - a;
    float length = d.Length();
    float extra = ScaledHighlighExtraSize();
    float scale = (currentCellSize + extra) / barHeight_;
    Node* bar = highlight->node();
    bar->anchoredPosition = a + d * 0.5f;
    bar->localScale = {scale, scale};
    // The bar's thickness comes from localScale, which also multiplies the width, so the width is
    // divided by it. With barHeight_ 50, cells of 100 and no extra, the scale is 2; three letters
    // in a row have centres 200 apart, giving a width of 150 that is drawn 300 long and 100 thick.
    bar->sizeDelta = {(length + currentCellSize + extra) / scale, barHeight_};
    // Rounding can push the ratio slightly past 1, where acos returns NaN, hence the clamp. A
    // single cell has length 0 and skips the division.
    float angle =
        length > 0 ? std::acos(std::clamp(d.x / length, -1.f, 1.f)) * 180.f / 3.14159265f : 0.f;
    // The arc cosine gives 0 to 180 degrees and cannot tell up from down, so the sign comes from
    // the heights: an end right of and below the start by equal amounts gives -45.
    bar->rotation = a.y > b.y ? -angle : angle;
    if (Node* backing = BackingOf(highlight)) {
        backing->anchoredPosition = bar->anchoredPosition;
        backing->localScale = bar->localScale;
        backing->sizeDelta = bar->sizeDelta;
        backing->rotation = bar->rotation;
    }
}

// Recolours the letters of a line. Cells of words already found keep the highlighted colour
// whatever is asked for, so a drag across them and its undoing leave them intact. Passing true for
// isHighlighted marks the cells this way until Setup resets them.
void CharacterGrid::SetTextColor(const CharacterGridItem* start, const CharacterGridItem* end,
                                 Color color, bool isHighlighted) {
    if (!start || !end) return;
    Line line = LineBetween({start->Row, start->Col}, {end->Row, end->Col});
    for (int i = 0; i <= line.length; ++i) {
        CharacterGridItem* item =
            ItemAt({start->Row + i * line.rowStep, start->Col + i * line.colStep});
        if (!item) break;
        if (item->IsHighlighted) {
            item->characterText->color = letterHighlightedColor;
        } else {
            if (isHighlighted) item->IsHighlighted = true;
            item->characterText->color = color;
        }
    }
}

Image* CharacterGrid::HighlightWord(Position start, Position end, bool useSelectedColour) {
    CharacterGridItem* startItem = ItemAt(start);
    CharacterGridItem* endItem = ItemAt(end);
    if (!startItem || !endItem) return nullptr;
    // Advances before the new bar takes its colour, so neighbouring bars differ. A swept word then
    // gets the selection's colour back below: if the drag used index 2, the bar is created with 3
    // but repainted with 2, and the next drag starts on 3.
    ++_highlightColorIdx;
    Image* bar = CreateNewHighlight();
    if (!bar) return nullptr;
    highlights.push_back(bar);
    // Added in step with highlights and cleared with it, so the same index refers to the same bar
    // in both.
    barCells_.emplace_back(start, end);
    PositionHighlight(bar, startItem, endItem);
    SetTextColor(startItem, endItem, letterHighlightedColor, true);
    if (useSelectedColour && selectingHighlight) bar->color = selectingHighlight->color;
    return bar;
}

// Adds the lasting bar, then lets the word rise from its middle while it fades. A bar is returned
// only when both end cells exist, so the ItemAt results below need no check.
void CharacterGrid::ShowWord(Position wordStartPosition, Position wordEndPosition,
                             const std::u16string& word, bool useSelectedColor) {
    Image* bar = HighlightWord(wordStartPosition, wordEndPosition, useSelectedColor);
    if (!bar) return;
    Vec2 a = ItemAt(wordStartPosition)->node()->anchoredPosition;
    Vec2 b = ItemAt(wordEndPosition)->node()->anchoredPosition;
    Vec2 centre = b + (a - b) * 0.5f;
    if (Platform::Text* label = CreateFloatingText(word, bar->color, centre)) {
        Node* labelNode = label->node();
        Platform::Tween::Move(labelNode, {centre.x, centre.y + kFloatRise}, kFloatSeconds)
            .SetEase(Platform::Ease::Linear);
        // Keeps red, green and blue so that the label fades out without shifting in hue. The move
        // and the fade share one duration, because the end of the fade destroys the node they both
        // work on.
        Color faded = label->color;
        faded.a = 0;
        Platform::Tween::ColorTo(label, faded, kFloatSeconds)
            .SetEase(Platform::Ease::Linear)
            .OnComplete([labelNode] { labelNode->Destroy(); });
    }
    // A found word ends any word hint on screen.
    for (Node* fx : _hintPool)
        fx->SetActive(false);
}

// Uses the font and scale of the cells, so the word appears at the size of the letters beneath it.
// The position is in cell coordinates, which the top left anchors make valid in the overlay.
Platform::Text* CharacterGrid::CreateFloatingText(const std::u16string& text, Color color,
                                                  Vec2 position) {
    Node* node = CreateFromTemplate(m_FloatingTextTemplate, "floating word", gridOverlayContainer);
    auto* label = node ? node->GetComponent<Platform::Text>() : nullptr;
    if (!label) return nullptr;
    node->SetName("found_word_floating_text");
    label->SetText(Platform::Utf8::FromUtf16(text));
    label->font = letterFont;
    label->fontSize = letterFontSize;
    label->color = color;
    node->anchoredPosition = position;
    node->localScale = {currentScale, currentScale};
    AnchorTopLeft(*node);
    return label;
}

// Marks a word without a sweep: its cells come from the placement, the bar takes the next palette
// colour, and no text floats up. A word with no placement is ignored.
void CharacterGrid::SetWordFound(const std::u16string& word) {
    if (!currentBoard) return;
    const WordPlacement* placement = currentBoard->FindPlacement(word);
    if (placement) HighlightWord(placement->startingPosition, placement->EndPosition(), false);
}

// Spreads one effect per letter evenly between the word's end cells; they stay until ShowWord or
// Clear hides them. For five letters t runs 0, 0.25, 0.5, 0.75, 1. If the pool is shorter than the
// word, the last letters go without.
void CharacterGrid::ShowWordHint(const std::u16string& word) {
    if (!currentBoard) return;
    const WordPlacement* placement = currentBoard->FindPlacement(word);
    if (!placement) return;
    CharacterGridItem* startItem = ItemAt(placement->startingPosition);
    CharacterGridItem* endItem = ItemAt(placement->EndPosition());
    if (!startItem || !endItem) return;
    int n = placement->LetterCount();
    Vec2 p0 = startItem->node()->WorldPosition(), p1 = endItem->node()->WorldPosition();
    for (int i = 0; i < n && size_t(i) < _hintPool.size(); ++i) {
        Node* fx = _hintPool[size_t(i)];
        fx->sizeDelta = {hintSize, hintSize};
        fx->SetActive(true);
        // A one-letter word has its one effect on its one cell.
        float t = n > 1 ? float(i) / float(n - 1) : 0.f;
        fx->SetWorldPosition(p0 + (p1 - p0) * t);
    }
}

// Marks each cell whose character equals the given one exactly, so case matters. The markers stay
// until Clear returns them to their pool; finding a word does not remove them.
void CharacterGrid::ShowLetterHint(char16_t letterToShow) {
    if (!currentBoard) return;
    for (int r = 0; r < currentBoard->rows; ++r) {
        for (int c = 0; c < currentBoard->cols; ++c) {
            CharacterGridItem* item = ItemAt({r, c});
            if (!item || currentBoard->boardCharacters[size_t(r)][size_t(c)] != letterToShow)
                continue;
            Node* marker = highlightLetterPool.GetObject();
            if (!marker) return;
            float size = ScaledHightlightLetterSize();
            marker->sizeDelta = {size, size};
            marker->anchoredPosition = item->node()->anchoredPosition;
        }
    }
}

// The strings are the keys under which the settings and template nodes are registered. The two
// array settings have custom readers that return false and put the reason in e when the JSON does
// not fit.
void CharacterGrid::Reflect() {
    using G = CharacterGrid;
    Platform::ClassBuilder<G>("CharacterGrid", "Vellum.WordSearch.CharacterGrid")
        .Property("maxCellSize", &G::maxCellSize)
        .Property("letterFont", &G::letterFont)
        .Property("letterFontSize", &G::letterFontSize)
        .Property("letterColor", &G::letterColor)
        .Property("letterHighlightedColor", &G::letterHighlightedColor)
        .Property("letterOffsetInCell", &G::letterOffsetInCell)
        .Enum("highlightPosition", &G::highlightPosition,
              {{"AboveLetters", HighlighPosition::AboveLetters},
               {"BelowLetters", HighlighPosition::BelowLetters}})
        .Property("highlightSprite", &G::highlightSprite)
        .Property("highlightExtraSize", &G::highlightExtraSize)
        .Property("highlightColors", std::function<bool(G&, const Platform::Json&, std::string&)>(
                                         [](G& g, const Platform::Json& j, std::string& e) {
                                             if (!j.is_array()) {
                                                 e = "highlightColors wants an array of colours";
                                                 return false;
                                             }
                                             // Read into a temporary first, so one bad entry
                                             // leaves the previous colours untouched.
                                             std::vector<Color> colors(j.size());
                                             for (size_t i = 0; i < j.size(); ++i)
                                                 if (!Platform::ReadJson(j[i], colors[i], e))
                                                     return false;
                                             g.highlightColors = std::move(colors);
                                             return true;
                                         }))
        .Property("highlightBackingColor", &G::highlightBackingColor)
        .Property("highlightLetterSprite", &G::highlightLetterSprite)
        .Property("highlightLetterSize", &G::highlightLetterSize)
        .Property("highlightLetterColor", &G::highlightLetterColor)
        .Property("hintFxSizes", std::function<bool(G&, const Platform::Json&, std::string&)>(
                                     [](G& g, const Platform::Json& j, std::string& e) {
                                         // The count must match exactly because Setup picks a size
                                         // by its index among the five board sizes.
                                         if (!j.is_array() || j.size() != g.hintFxSizes.size()) {
                                             e = "hintFxSizes wants five numbers";
                                             return false;
                                         }
                                         for (size_t i = 0; i < j.size(); ++i)
                                             if (!Platform::ReadJson(j[i], g.hintFxSizes[i], e))
                                                 return false;
                                         return true;
                                     }))
        .Field("hintFxT", &G::hintFxT)
        .Field("m_CellTemplate", &G::m_CellTemplate)
        .Field("m_HighlightTemplate", &G::m_HighlightTemplate)
        .Field("m_FloatingTextTemplate", &G::m_FloatingTextTemplate)
        .Field("m_LetterMarkerTemplate", &G::m_LetterMarkerTemplate);
}

} // namespace Vellum::WordSearch
