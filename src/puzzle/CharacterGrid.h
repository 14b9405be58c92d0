#pragma once
// The letter grid of the in-game screen: lays out a board's letters, lets one finger drag a
// selection that snaps to the eight directions, submits it to the game manager, and marks found
// words (coloured bars, a floating copy) and hints (word and letter markers).
//
// Its cell, bar, floating-word, marker and hint-effect templates live in the grid's prefab
// (scenes/ingame/CharacterGrid) and are copied from there.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "puzzle/Board.h"
#include "puzzle/ObjectPool.h"

namespace Platform {
class Image;
class Text;
class Node;
} // namespace Platform

namespace Vellum::WordSearch {

class CharacterGridItem;

class CharacterGrid : public Platform::Behaviour {
public:
    enum class HighlighPosition { AboveLetters = 0, BelowLetters = 1 };

    // Tuning set in the scene; code never writes these.
    float maxCellSize = 160; // cell size at which letters and bars have scale 1
    std::string letterFont = "bold";
    int letterFontSize = 90;
    Platform::Color letterColor = Platform::Color::White();
    Platform::Color letterHighlightedColor = Platform::Color::White();
    Platform::Vec2 letterOffsetInCell{};
    HighlighPosition highlightPosition = HighlighPosition::AboveLetters;
    std::string highlightSprite;  // sliced capsule picture of a bar
    float highlightExtraSize = 0; // thickness a bar adds around a cell, at scale 1
    std::vector<Platform::Color> highlightColors;
    // With BelowLetters, an opaque capsule under each bar in this colour (the cells'): bars are
    // translucent, and over the gaps between cells they would show seams; clear: none.
    Platform::Color highlightBackingColor = Platform::Color::Clear();
    std::string highlightLetterSprite;
    float highlightLetterSize = 100;
    Platform::Color highlightLetterColor = Platform::Color::White();
    Platform::Node* hintFxT = nullptr;  // template of the word-hint effect (bound)
    std::array<float, 5> hintFxSizes{}; // word-hint effect size for 4, 6, 8, 10, 12 rows

    // Templates in the prefab (bound), copied by the pools and the Create… operations.
    Platform::Node* m_CellTemplate = nullptr;         // a CharacterGridItem with its label
    Platform::Node* m_HighlightTemplate = nullptr;    // an Image
    Platform::Node* m_FloatingTextTemplate = nullptr; // a Text
    Platform::Node* m_LetterMarkerTemplate = nullptr; // an Image

    // State.
    std::optional<Board> currentBoard;
    Platform::Node* gridContainer = nullptr;
    Platform::Node* gridOverlayContainer = nullptr;
    Platform::Node* gridUnderlayContainer = nullptr; // only with BelowLetters
    Platform::Node* gridBackingContainer = nullptr;  // under every bar; only with a backing
    Platform::Node* highlighLetterContainer = nullptr;
    Vellum::ObjectPool characterPool;
    Vellum::ObjectPool highlightLetterPool;
    std::vector<std::vector<CharacterGridItem*>> characterItems; // [row][col]
    std::vector<Platform::Image*> highlights;                    // bars of found words
    float hintSize = 0;
    float currentScale = 1;
    float currentCellSize = 0;
    Platform::Image* selectingHighlight = nullptr;
    bool isSelecting = false;
    int selectingPointerId = -1;
    CharacterGridItem* startCharacter = nullptr;
    CharacterGridItem* lastEndCharacter = nullptr;

    // Derived sizes.
    Platform::Vec2 ScaledLetterOffset() const { return letterOffsetInCell * currentScale; }
    float ScaledHighlighExtraSize() const { return highlightExtraSize * currentScale; }
    float ScaledHightlightLetterSize() const { return highlightLetterSize * currentScale; }
    float CellFullWidth() const { return currentCellSize; }
    float CellFullHeight() const { return currentCellSize; }

    // Layout and selection.
    void Initialize();
    void Setup(const Board& board, int cellSizes);
    void Clear();
    CharacterGridItem* GetCharacterItemAtPosition(Platform::Vec2 screenPoint) const;
    void UpdateSelectingHighlight(Platform::Vec2 screenPosition);
    std::u16string GetWord(Position start, Position end) const;
    static int AssignKeepSign(int a, int b);
    // Where a selection from start ends when the finger is over cell (the snapping rule): a
    // straight line when the larger offset is more than twice the smaller, else a 45° diagonal
    // as long as the row distance, shortened to stay inside the columns.
    static Position SnapEnd(Position start, Position cell, int cols);

    // Bars.
    Platform::Image* CreateNewHighlight();
    void AssignHighlighColor(Platform::Image* highlight);
    void PositionHighlight(Platform::Image* highlight, const CharacterGridItem* start,
                           const CharacterGridItem* end);
    void SetTextColor(const CharacterGridItem* start, const CharacterGridItem* end,
                      Platform::Color color, bool isHighlighted);
    float SetupGridContainer(int rows, int columns, int cellSize);
    Platform::Node* CreateContainer(const std::string& name);

    // Found words and hints.
    Platform::Image* HighlightWord(Position start, Position end, bool useSelectedColour);
    void ShowWord(Position wordStartPosition, Position wordEndPosition, const std::u16string& word,
                  bool useSelectedColor);
    void SetWordFound(const std::u16string& word);
    void ShowWordHint(const std::u16string& word);
    void ShowLetterHint(char16_t letterToShow);
    Platform::Text* CreateFloatingText(const std::u16string& text, Platform::Color color,
                                       Platform::Vec2 position);
    // Settings a new copy of the cell or letter-marker template takes from this grid.
    void PrepareCharacterGridItem(Platform::Node& cell) const;
    void PrepareHighlightLetterImage(Platform::Node& marker) const;

    // The cell view at a board position; null off the grid or before Setup.
    CharacterGridItem* ItemAt(Position p) const;
    // A cell's centre in screen space (reference units, top-left origin, y down), for drivers.
    Platform::Vec2 CellScreenCenter(Position p) const;
    // The on-screen distance between neighbouring cell centres (the cell size times any scale
    // the screen puts on the grid).
    float ScreenCellSpacing() const;
    // The cells each found-word bar runs between, in the order of highlights.
    const std::vector<std::pair<Position, Position>>& HighlightCells() const { return barCells_; }
    int HighlightColorIndex() const { return _highlightColorIdx; }
    const std::vector<Platform::Node*>& HintEffects() const { return _hintPool; }

    // Engine hooks.
    bool ReceivesPointer() const override { return true; }
    bool ReceivesDrag() const override { return true; }
    void OnPointerDown(const Platform::PointerEvent& e) override;
    void OnDrag(const Platform::PointerEvent& e) override;
    void OnPointerUp(const Platform::PointerEvent& e) override;

    static void Reflect();

private:
    bool BoardActive() const;
    Platform::Node* CreateFromTemplate(Platform::Node* templateNode, const char* what,
                                       Platform::Node* parent) const;
    void EndSelection();
    void ShowSelectingHighlight(bool shown);
    // The backing capsule under a bar, or null.
    Platform::Node* BackingOf(const Platform::Image* bar) const;

    std::vector<Platform::Node*> _hintPool;
    int _highlightColorIdx = 0;
    float barHeight_ = 1; // the bar template's own height, which scaling keeps
    std::vector<std::pair<Position, Position>> barCells_;
    // Each bar's backing lies in gridBackingContainer, below all bars, so that where two
    // translucent bars cross both colours show.
    std::map<const Platform::Image*, Platform::Node*> _barBackings;
};

} // namespace Vellum::WordSearch
