/*
 * Flows text and picture elements into rows and draws the rows from the top down. The element list
 * holds a reference for each entry, and changes to it mark the cached layout stale. The layout is
 * rebuilt when getLaidOutSize or draw next asks flowed() for it, and also when the width, the
 * glyph cache's generation or a picture's size has changed. Rows keep plain pointers to elements,
 * so a stale layout must not be read before it has been rebuilt.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cmath>

#include "TextLayout.h"
#include "engine/Picture.h"
#include "engine/Renderer.h"
#include "engine/Utf8.h"

namespace engine::ui {

// autorelease hands the creating reference to the pool, so a caller who keeps the pointer must
// retain it, as pushBackElement does.
RichElementText* RichElementText::create(int tag, const Color3B& color, uint8_t opacity,
                                         const std::string& text, const std::string& fontName,
                                         float fontSize) {
    auto* e = new RichElementText(tag, color, opacity, text, fontName, fontSize);
    e->autorelease();
    return e;
}

RichElementImage* RichElementImage::create(int tag, const Color3B& color, uint8_t opacity,
                                           const std::string& filePath, TextureResType texType) {
    auto* e = new RichElementImage(tag, color, opacity, filePath, texType);
    e->autorelease();
    return e;
}

RichText* RichText::create() {
    return createWithInit<RichText>();
}

void RichText::pushBackElement(RichElement* element) {
    if (!element) return;
    element->retain();
    m_elements.push_back(element);
    elementsChanged();
}

void RichText::insertElement(RichElement* element, int index) {
    if (!element) return;
    // An index out of range moves to the nearest end: in a list of 3, -5 inserts at the front and
    // 99 appends.
    index = std::clamp(index, 0, getElementCount());
    element->retain();
    m_elements.insert(m_elements.begin() + index, element);
    elementsChanged();
}

void RichText::removeElement(int index) {
    if (index < 0 || index >= getElementCount()) return;
    RichElement* e = m_elements[static_cast<size_t>(index)];
    m_elements.erase(m_elements.begin() + index);
    elementsChanged();
    // Released last, since this may destroy the element; by then the list no longer holds it and
    // the cached rows that point at it are marked stale.
    e->release();
}

// Removes the first match if the element was added more than once. An unknown or null pointer
// matches nothing.
void RichText::removeElement(RichElement* element) {
    auto it = std::find(m_elements.begin(), m_elements.end(), element);
    if (it != m_elements.end()) removeElement(static_cast<int>(it - m_elements.begin()));
}

void RichText::removeAllElements() {
    std::vector<RichElement*> old;
    // The list is emptied before any release, so code that runs while an element is destroyed
    // finds no half-released entries.
    old.swap(m_elements);
    elementsChanged();
    for (RichElement* e : old) e->release();
}

RichElement* RichText::getElement(int index) const {
    if (index < 0 || index >= getElementCount()) return nullptr;
    return m_elements[static_cast<size_t>(index)];
}

}  // namespace engine::ui

// Drawing: elements flow in rows; text wraps inside an element, pictures move whole.
namespace engine::ui {

namespace richtext {

// A null text marks a picture, and draw and flowed() branch on that. The element and atlas
// pointers are borrowed. x counts from the row's left edge, and ascender stays 0 for pictures.
struct Item {
    // A run of glyphs of one text element, or one picture.
    const RichElementText* text = nullptr;
    FontAtlas* atlas = nullptr;
    std::vector<text::Placed> glyphs;
    Picture picture;
    const RichElement* element = nullptr;
    float x = 0, width = 0, height = 0, ascender = 0;
};

struct Row {
    std::vector<Item> items;
    float width = 0, height = 0;
};

// A maxWidth of 0 or less means no wrapping. There is at least one row from the start, so
// rows.back() is valid throughout, even for an empty list.
std::vector<Row> flow(const std::vector<RichElement*>& elements, float maxWidth, bool& missing) {
    std::vector<Row> rows(1);
    missing = false;
    auto place = [&](Item item) {
        Row* row = &rows.back();
        // With maxWidth 100 and 70 used, an item 40 wide opens a new row. In an empty row an item
        // is accepted at any width, since moving it down would gain no room.
        if (maxWidth > 0 && row->width + item.width > maxWidth && !row->items.empty()) {
            rows.emplace_back();
            row = &rows.back();
        }
        item.x = row->width;
        row->width += item.width;
        row->height = std::max(row->height, item.height);
        row->items.push_back(std::move(item));
    };
    for (const RichElement* e : elements) {
        if (e->getType() == RichElement::Type::IMAGE) {
            Item item;
            item.element = e;
            if (!findPicture(static_cast<const RichElementImage*>(e)->getFilePath(),
                             item.picture)) {
                // The remaining elements still flow. The flag makes flowed() rebuild on its next
                // call, so the picture appears once it can be found.
                missing = true;
                continue;
            }
            item.width = item.picture.size.width;
            item.height = item.picture.size.height;
            place(std::move(item));
            continue;
        }
        const auto* t = static_cast<const RichElementText*>(e);
        FontAtlas* atlas = GlyphCache::getInstance()->atlasFor(t->getFontName(), t->getFontSize());
        if (!atlas) continue;
        // The rest of the current row first, then whole rows.
        const float used = rows.back().width;
        // With maxWidth 200 and 150 already used, the element's first line has 50 to fill. In an
        // empty row this equals maxWidth, and the single layout below is enough.
        const float firstWidth = maxWidth > 0 ? maxWidth - used : 0;
        text::Laid laid;
        text::layout(t->getText(), atlas, firstWidth > 0 ? firstWidth : maxWidth, laid);
        if (maxWidth > 0 && laid.lines.size() > 1 && firstWidth < maxWidth) {
            // Lines after the first may use the whole width: lay out the remainder again.
            text::Laid head;
            text::layout(t->getText(), atlas, firstWidth, head);
            std::string rest;
            // The first line's characters are consumed; the remainder flows on full rows.
            size_t consumed = head.lines.empty() ? 0 : head.lines[0].glyphs.size();
            size_t count = 0;
            for (size_t i = 0; i < t->getText().size();) {
                size_t start = i;
                uint32_t c = decodeUtf8(t->getText(), i);
                if (c >= 0x20 && c != 0x7F && count >= consumed) {
                    rest.append(t->getText(), start, i - start);
                } else if (c >= 0x20 && c != 0x7F) {
                    ++count;
                } else if (count >= consumed) {
                    rest.append(t->getText(), start, i - start);
                }
            }
            text::Laid tail;
            text::layout(rest, atlas, maxWidth, tail);
            laid.lines.resize(1);
            laid.lines[0] = head.lines.empty() ? text::Line() : head.lines[0];
            for (text::Line& l : tail.lines) laid.lines.push_back(std::move(l));
        }
        for (size_t i = 0; i < laid.lines.size(); ++i) {
            Item item;
            item.element = e;
            item.text = t;
            item.atlas = atlas;
            item.glyphs = laid.lines[i].glyphs;
            item.width = static_cast<float>(laid.lines[i].width);
            item.height = static_cast<float>(atlas->getLineHeight());
            item.ascender = static_cast<float>(atlas->getAscender());
            // Lines after the first open their own row, and place then finds it empty and adds no
            // other. The first line joins the current row if it fits.
            if (i > 0) rows.emplace_back();
            place(std::move(item));
        }
    }
    return rows;
}

}  // namespace richtext

// The rows together with the inputs they were built from, which flowed() compares with the current
// ones.
struct RichText::Flow {
    std::vector<richtext::Row> rows;
    float width = 0;
    uint64_t generation = 0;
    bool valid = false;
    bool missingPicture = false;
};

// Defined here and not in the header because m_flow's unique_ptr needs the complete Flow type, for
// the constructor as well as the destructor.
RichText::RichText() = default;

RichText::~RichText() {
    removeAllElements();
}

void RichText::elementsChanged() {
    if (m_flow) m_flow->valid = false;
}

// The returned reference is good until a later call rebuilds the rows, so callers should use it at
// once and not keep it.
const RichText::Flow& RichText::flowed() const {
    if (!m_flow) m_flow = std::make_unique<Flow>();
    Flow& f = *m_flow;
    const uint64_t generation = GlyphCache::getInstance()->getGeneration();
    // Pictures are looked up again: the texture may have been dropped and loaded anew.
    auto picturesHold = [&f] {
        for (richtext::Row& row : f.rows)
            for (richtext::Item& item : row.items) {
                if (item.text || !item.element) continue;
                Picture p;
                const auto* image = static_cast<const RichElementImage*>(item.element);
                if (!findPicture(image->getFilePath(), p) ||
                    p.size.width != item.picture.size.width ||
                    p.size.height != item.picture.size.height)
                    return false;
                // Same size but perhaps another texture: the new picture replaces the old one and
                // the positions stay as they are.
                item.picture = p;
            }
        return true;
    };
    // The order of the tests matters: picturesHold follows the rows' element pointers, which may
    // dangle after a removal, so valid has to be tested first.
    const bool fresh = f.valid && !f.missingPicture && f.width == m_contentSize.width &&
                       f.generation == generation && picturesHold();
    if (fresh) return f;
    f.rows = richtext::flow(m_elements, m_contentSize.width, f.missingPicture);
    f.width = m_contentSize.width;
    f.generation = generation;
    f.valid = true;
    return f;
}

// The widest row by the sum of the heights: rows of 80x20 and 50x30 give 80x50.
Size RichText::getLaidOutSize() const {
    float w = 0, h = 0;
    for (const richtext::Row& r : flowed().rows) {
        w = std::max(w, r.width);
        h += r.height;
    }
    return Size(w, h);
}

void RichText::formatText() {
    // A width already set is kept. Once this has stored the natural width, it becomes the wrapping
    // width for elements added later.
    if (m_contentSize.width <= 0) setContentSize(getLaidOutSize());
}

void RichText::draw(Renderer* renderer, const AffineTransform& t, uint8_t opacity) {
    if (!renderer || m_elements.empty()) return;
    const std::vector<richtext::Row>& rows = flowed().rows;
    float total = 0;
    for (const richtext::Row& r : rows) total += r.height;
    // Node space has y up, so rows are stacked downwards from the content height, or from the
    // rows' total if no height is set. A height of 100 with rows of 30 and 20 puts their bottoms
    // at 70 and 50.
    float top = m_contentSize.height > 0 ? m_contentSize.height : total;
    for (const richtext::Row& row : rows) {
        const float bottom = top - row.height;
        for (const richtext::Item& item : row.items) {
            const RichElement* e = item.element;
            const Color4B color(e->getColor(),
                                static_cast<uint8_t>((e->getOpacity() * opacity + 127) / 255));
            if (!item.text) {
                drawPicture(renderer, t, item.picture,
                            Rect(item.x, bottom, item.width, item.height), color);
                continue;
            }
            // Items stand on the bottom of their row, so small text beside a tall picture sits
            // low. With bottom 60, line height 20 and ascender 16 the baseline is at 64.
            const float baseline = bottom + item.height - item.ascender;
            text::drawGlyphs(renderer, t, item.atlas, item.glyphs, item.x, baseline, color);
        }
        top = bottom;
    }
}

}  // namespace engine::ui
