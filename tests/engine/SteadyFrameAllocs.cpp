// A steady frame of unchanged text widgets takes nothing from the heap. Its own executable:
// operator new is replaced here to count the engine thread's allocations.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "EngineTestSupport.h"
#include "engine/Label.h"
#include "engine/ui/UI.h"

namespace {
thread_local bool t_counting = false;
std::atomic<unsigned long> g_counted{0};
}  // namespace

// Every form of new and delete, all on malloc and free: a sanitizer's runtime brings its own
// set, which must be replaced whole.
namespace {
void* counted(std::size_t n, std::size_t align = 0) noexcept {
    if (t_counting) ++g_counted;
    if (n == 0) n = 1;
    if (align <= alignof(std::max_align_t)) return std::malloc(n);
    return std::aligned_alloc(align, (n + align - 1) / align * align);
}
void* orThrow(void* p) {
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

// clang-format off
void* operator new(std::size_t n) { return orThrow(counted(n)); }
void* operator new[](std::size_t n) { return orThrow(counted(n)); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void* operator new(std::size_t n, std::align_val_t a) {
    return orThrow(counted(n, static_cast<std::size_t>(a)));
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return orThrow(counted(n, static_cast<std::size_t>(a)));
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return counted(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return counted(n, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
// clang-format on

using namespace engine;
using namespace engine::ui;

namespace {

class SteadyFrameAllocs : public OffscreenSceneTest {
  protected:
    // Heap allocations of the engine thread over some frames.
    static unsigned long allocationsOver(int frames) {
        const unsigned long before = g_counted;
        t_counting = true;
        for (int i = 0; i < frames; ++i) frame();
        t_counting = false;
        return g_counted - before;
    }
    template <class T>
    T* add(T* node, float y) {
        node->setPosition(300, y);
        m_scene->addChild(node);
        return node;
    }
};

TEST_F(SteadyFrameAllocs, UnchangedTextDrawsWithoutAllocating) {
    Text* text = add(Text::create("象棋 Xiangqi 123", "Microsoft YaHei", 28), 700);
    Text* wrapped = add(Text::create("one two three 一二三四五六", "", 24), 620);
    wrapped->setTextAreaSize(Size(120, 0));
    add(Label::createWithSystemFont("楚河汉界", "", 30, Size(300, 60), TextHAlignment::CENTER,
                                    TextVAlignment::CENTER),
        520);
    Button* button = add(Button::create(), 440);
    button->setContentSize(Size(200, 60));
    button->setTitleText("开始 Start");
    TextField* field = add(TextField::create("名字 name", "", 24), 380);
    TextField* secret = add(TextField::create("", "", 24), 330);
    secret->setPasswordEnabled(true);
    secret->setString("a long enough secret for the heap");
    RichText* rich = add(RichText::create(), 260);
    rich->pushBackElement(RichElementText::create(1, Color3B(255, 0, 0), 255, "红方", "", 24));
    rich->pushBackElement(RichElementText::create(2, Color3B(), 255, " 先走 first", "", 24));
    rich->setContentSize(Size(200, 60));
    // Under a scale too: the glyphs come from the atlas at the size they show.
    Text* scaled = add(Text::create("放大 scaled", "", 20), 150);
    scaled->setScale(1.5f);

    // The first frames lay out, rasterise and load.
    allocationsOver(3);
    EXPECT_EQ(allocationsOver(30), 0u);

    // A change is laid out once; the frames after it are steady again.
    text->setString("将军 Check! 456 and a longer string");
    field->setString("typed text");
    allocationsOver(2);
    EXPECT_EQ(allocationsOver(10), 0u);
}

}  // namespace
