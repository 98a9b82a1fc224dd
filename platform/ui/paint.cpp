// Painting the interface into a picture for screenshots: the widget kit, then the canvases, then the
// last immediate GUI pass. Everything is drawn as flat rectangles and text, true to positions,
// sizes, colours and visibility; text in the capture's font (platform/font.h).
#include <algorithm>
#include <cmath>

#include "platform/font.h"
#include "platform/image.h"
#include "platform/ui/internal.h"

namespace eng {
namespace ui {

namespace {

Color mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The reference to the caller's image means each drawing call writes straight into it. The four
// methods share one conversion: multiply x by `sx`, and subtract y from the screen height before
// multiplying by `sy`, since screen rectangles have y up and picture rows run down.
struct Painter {
    ::eng::Image& img;
    Vec2 screen;
    // Picture pixels per screen pixel, one factor per axis: a 1920 by 1080 screen painted into a
    // 960 by 1080 picture gives 0.5 and 1.
    float sx, sy;

    // Screen rectangle (bottom-left origin) to picture pixels, clipped by a screen clip.
    // A sprite's pixels stretched over a screen rectangle (nearest pixel), tinted, clipped.
    void picture(const Sprite& sprite, Rect r, Rect clip, Color tint) {
        // Dereferenced without a test, so the caller must first make sure that the sprite has a
        // texture; `draw_graphic` does.
        const Texture& tex = *sprite.texture;
        Rect shown = internal::intersect(r, clip);
        // The size of `r` is tested as well as the shown part because the sampling below divides
        // by it.
        if (shown.width <= 0 || shown.height <= 0 || r.width <= 0 || r.height <= 0) return;
        Rect src = sprite.rect;
        // A sprite rectangle without area stands for the whole texture.
        if (src.width <= 0 || src.height <= 0) src = Rect(0, 0, static_cast<float>(tex.width()), static_cast<float>(tex.height()));
        // Turns the y-up sprite rectangle into a row counted from the top: in a texture 64 high, a
        // sprite at y 16 with height 16 starts at row 32.
        float src_top = static_cast<float>(tex.height()) - (src.y + src.height);  // sprite rects are y up
        // Edges are rounded, not sizes, so two rectangles that share an edge on screen also share
        // it in the picture, with no gap or overlap between them.
        int x0 = static_cast<int>(std::lround(shown.x * sx)), x1 = static_cast<int>(std::lround(shown.x_max() * sx));
        int y0 = static_cast<int>(std::lround((screen.y - shown.y_max()) * sy));
        int y1 = static_cast<int>(std::lround((screen.y - shown.y) * sy));
        // Taken from the unclipped rectangle, so a clip crops the sprite instead of squeezing all
        // of it into the part that shows.
        float left = r.x * sx, top = (screen.y - r.y_max()) * sy, w = r.width * sx, h = r.height * sy;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // Samples at the centre of the picture pixel. With 4 source pixels over 8 picture
                // pixels, the fourth column gives 3.5 / 8 * 4 = 1.75, so source column 1.
                int u = static_cast<int>(src.x + (x + 0.5f - left) / w * src.width);
                int v = static_cast<int>(src_top + (y + 0.5f - top) / h * src.height);
                img.set_pixel(x, y, mul(tex.pixel(u, v), tint));
            }
    }

    void fill(Rect r, Rect clip, Color c) {
        if (c.a <= 0) return;
        r = internal::intersect(r, clip);
        if (r.width <= 0 || r.height <= 0) return;
        int x0 = static_cast<int>(std::lround(r.x * sx));
        int x1 = static_cast<int>(std::lround(r.x_max() * sx));
        int y0 = static_cast<int>(std::lround((screen.y - r.y_max()) * sy));
        int y1 = static_cast<int>(std::lround((screen.y - r.y) * sy));
        // A sliver can round away: from 10.1 to 10.4 at scale 1 both edges become 10 and nothing
        // is drawn.
        if (x1 > x0 && y1 > y0) img.fill_rect(x0, y0, x1 - x0, y1 - y0, c);
    }

    // Text laid out in a screen rectangle (bottom-left origin) with an alignment, drawn with the
    // capture's font (TrueType when installed, else the bitmap font) at the size scaled to the picture.
    // Colour tags colour what they hold (their alpha times the text's); `tags_color` false draws
    // everything in `c` (a shadow or an outline).
    // `rich` false: the text is drawn as its characters, tags included.
    void text(Rect r, Rect clip, std::string_view raw, Color c, int font_size, Align align, bool tags_color = true,
              bool rich = true) {
        if (c.a <= 0 || raw.empty()) return;
        Rect visible = internal::intersect(r, clip);
        if (visible.width <= 0 || visible.height <= 0) return;
        // The smaller factor is used, so in a picture of other proportions the text does not
        // outgrow the tighter axis.
        int px = font::pixel_size(font_size, std::min(sx, sy));
        // Lines of coloured pieces.
        struct Piece {
            std::string text;
            Color color;
        };
        // Starts with one line so that `lines.back()` is valid before a newline has been seen.
        std::vector<std::vector<Piece>> lines(1);
        std::vector<internal::TextRun> runs =
            rich ? internal::rich_runs(raw) : std::vector<internal::TextRun>{{std::string(raw), false, {}}};
        for (const internal::TextRun& run : runs) {
            // A tagged run takes only the alpha from `c`: tag alpha 0.5 in a text of alpha 0.5
            // gives 0.25, while the tag's red, green and blue stay as they are.
            Color rc = tags_color && run.colored ? Color{run.color.r, run.color.g, run.color.b, run.color.a * c.a} : c;
            std::string_view rest = run.text;
            // A run without a newline continues the current line, which is how one line gets
            // several colours. "a\n\nb" gives three lines; the middle one has no pieces but still
            // takes its height.
            while (true) {
                size_t nl = rest.find('\n');
                std::string_view part = rest.substr(0, nl);
                if (!part.empty()) lines.back().push_back({std::string(part), rc});
                if (nl == std::string_view::npos) break;
                lines.emplace_back();
                rest = rest.substr(nl + 1);
            }
        }
        int line_h = font::line_height(px);
        int total_h = line_h * static_cast<int>(lines.size());
        int left = static_cast<int>(std::lround(r.x * sx)), right = static_cast<int>(std::lround(r.x_max() * sx));
        int top = static_cast<int>(std::lround((screen.y - r.y_max()) * sy));
        int bottom = static_cast<int>(std::lround((screen.y - r.y) * sy));
        // Relies on the order of `Align`: three values per row, left to right, rows from top to
        // bottom. Value 5 gives column 2 and row 1, the right edge at middle height.
        int col = static_cast<int>(align) % 3, row = static_cast<int>(align) / 3;
        // Text taller than its rectangle spills evenly when centred: top 100, bottom 140 and a
        // height of 60 start at 90.
        int y = row == 0 ? top : row == 1 ? (top + bottom - total_h) / 2 : bottom - total_h;
        for (const auto& line : lines) {
            // The whole line is measured before its first piece is drawn, since centring and right
            // alignment need the full width.
            int w = 0;
            for (const Piece& piece : line) w += font::measure(piece.text, px).width;
            int x = col == 0 ? left : col == 1 ? (left + right - w) / 2 : right - w;
            // A fully transparent piece is not drawn but still moves `x`, so the pieces after it
            // keep their places.
            for (const Piece& piece : line)
                if (piece.color.a > 0) x += font::draw(img, x, y, piece.text, piece.color, px);
                else x += font::measure(piece.text, px).width;
            y += line_h;
        }
    }
};

// A graphic's colour after its selectable's disabled tint.
Color tinted(const Graphic& g) {
    Color c = g.color;
    // Only selectables on the graphic's own object are looked at, and one counts only if it
    // targets this graphic; the tints of several multiply.
    for (Selectable* s : g.get_components<Selectable>())
        if (s->target_graphic.get() == &g && !s->is_interactable()) c = mul(c, s->disabled_color);
    return c;
}

// The part of a filled image that shows. Vertical keeps the bottom, as y is up here; horizontal
// and the radial methods all keep the left. An amount of 0.25 leaves 50 of a width of 200.
Rect filled_part(const Image& im, Rect r) {
    if (im.type != Image::Type::Filled) return r;
    float f = mathf::clamp01(im.fill_amount);
    if (im.fill_method == Image::FillMethod::Vertical) return {r.x, r.y, r.width, r.height * f};
    return {r.x, r.y, r.width * f, r.height};
}

// A non-null `override` marks a shadow or outline copy: its colour replaces the tinted one, sprite
// pixels are not used and colour tags are ignored. The offset moves the rectangle but not the
// clip.
void draw_graphic(Painter& p, const Graphic& g, Rect r, Rect clip, Vec2 offset, const Color* override) {
    r.x += offset.x;
    r.y += offset.y;
    if (auto* im = dynamic_cast<const Image*>(&g)) {
        Color c = override ? *override : tinted(g);
        // An image whose sprite has pixels shows them; any other is a rectangle of its colour.
        if (!override && !im->sprite.empty() && Resources::exists(im->sprite))
            if (auto sprite = Resources::load<Sprite>(im->sprite); sprite && sprite->texture && sprite->texture->has_pixels()) {
                p.picture(*sprite, filled_part(*im, r), clip, c);
                return;
            }
        p.fill(filled_part(*im, r), clip, c);
    } else if (auto* t = dynamic_cast<const Text*>(&g)) {
        Color c = override ? *override : tinted(g);
        std::string_view s = t->text;
        p.text(r, clip, s, c, t->font_size, t->alignment, override == nullptr, t->rich_text);
    }
}

void paint_object(Painter& p, GameObject& g, const Rect& screen, const Rect& clip) {
    auto graphics = g.get_components<Graphic>();
    if (graphics.empty()) return;
    internal::Placement pl;
    internal::placement_of(g, pl);
    for (Graphic* gr : graphics) {
        // A disabled graphic loses its shadows too.
        if (!gr->enabled()) continue;
        for (Shadow* sh : g.get_components<Shadow>()) {
            if (!sh->enabled()) continue;
            // The distance is in the object's local units, so it grows with the canvas: (1, -1) at
            // scale 2 becomes (2, -2), right and down.
            Vec2 d{sh->effect_distance.x * pl.to_screen.scale.x, sh->effect_distance.y * pl.to_screen.scale.y};
            Color c = sh->effect_color;
            // Uses the graphic's own alpha, without the disabled tint.
            if (sh->use_graphic_alpha) c.a *= gr->color.a;
            // An outline is a kind of shadow, drawn as four copies, one towards each corner.
            if (dynamic_cast<Outline*>(sh)) {
                for (Vec2 o : {Vec2{d.x, d.y}, Vec2{-d.x, d.y}, Vec2{d.x, -d.y}, Vec2{-d.x, -d.y}})
                    draw_graphic(p, *gr, screen, clip, o, &c);
            } else {
                draw_graphic(p, *gr, screen, clip, d, &c);
            }
        }
        // Drawn last so that it covers its shadows.
        draw_graphic(p, *gr, screen, clip, {}, nullptr);
    }
}

void paint_widgets(Painter& p) {
    Rect all{0, 0, p.screen.x, p.screen.y};
    // Lowest depth comes first, so later widgets paint over earlier ones.
    for (widget::Widget* w : internal::widgets_in_order()) {
        Rect r = w->screen_rect();
        if (auto* s = dynamic_cast<widget::Sprite*>(w)) {
            if (s->filled) r.width *= mathf::clamp01(s->fill_amount);
            p.fill(r, all, s->color);
        } else if (auto* l = dynamic_cast<widget::Label*>(w)) {
            p.text(r, all, l->text, l->color, l->font_size, l->alignment);
        }
    }
}

void paint_gui(Painter& p) {
    std::vector<const gui::Item*> items;
    for (const gui::Item& it : gui::last_pass()) items.push_back(&it);
    // Higher depth is further back.
    std::stable_sort(items.begin(), items.end(), [](const gui::Item* a, const gui::Item* b) { return a->depth > b->depth; });
    for (const gui::Item* it : items) {
        // GUI rectangles have a top-left origin; flip them into screen space.
        auto flip = [&](Rect r) { return Rect{r.x, p.screen.y - r.y_max(), r.width, r.height}; };
        // On a screen 600 high, an item at y 10 with height 20 lands at 600 - 30 = 570.
        Rect r = flip(it->rect), clip = flip(it->clip);
        switch (it->kind) {
            case gui::Item::Kind::Texture: p.fill(r, clip, it->color); break;
            case gui::Item::Kind::Label: p.text(r, clip, it->text, it->text_color, it->font_size, it->alignment); break;
            default: {
                p.fill(r, clip, it->background);
                // Keeps the text 2 pixels off each edge; an item 3 wide gets an inner width of 0,
                // not -1.
                Rect inner{r.x + 2, r.y + 2, std::max(0.0f, r.width - 4), std::max(0.0f, r.height - 4)};
                p.text(inner, clip, it->text, it->text_color, it->font_size, it->alignment);
                break;
            }
        }
    }
}

}  // namespace

// Lists what `paint` draws for widgets and canvases, in the same order, without the shadows or the
// immediate GUI, whose items `gui::last_pass` holds. Rectangles stay unclipped in screen space
// with the clip beside them, and fully transparent items are listed too. Tags are stripped where
// they would be read as markup.
std::vector<DrawnItem> drawn_items() {
    std::vector<DrawnItem> out;
    Vec2 screen = screen_size();
    Rect all{0, 0, screen.x, screen.y};
    auto add = [&](DrawnItem::Kind kind, GameObject& g, Rect r, Rect clip, Color c, std::string text, int size) {
        DrawnItem it;
        it.kind = kind;
        // A plain pointer, valid only while the object lives.
        it.object = &g;
        it.rect = r;
        it.clip = clip;
        it.color = c;
        it.text = std::move(text);
        it.font_size = size;
        out.push_back(std::move(it));
    };
    for (widget::Widget* w : internal::widgets_in_order()) {
        Rect r = w->screen_rect();
        if (auto* sp = dynamic_cast<widget::Sprite*>(w)) {
            // Has to match the cut in `paint_widgets`, or the list and the picture disagree.
            if (sp->filled) r.width *= mathf::clamp01(sp->fill_amount);
            add(DrawnItem::Kind::Fill, w->game_object(), r, all, sp->color, {}, 0);
        } else if (auto* l = dynamic_cast<widget::Label*>(w)) {
            add(DrawnItem::Kind::Text, w->game_object(), r, all, l->color, internal::strip_tags(l->text), l->font_size);
        }
    }
    for (Canvas* c : internal::root_canvases_in_order())
        internal::walk_canvas(*c, [&](GameObject& g, const Rect& r, const Rect& clip) {
            for (Graphic* gr : g.get_components<Graphic>()) {
                if (!gr->enabled()) continue;
                if (auto* im = dynamic_cast<const Image*>(gr))
                    add(DrawnItem::Kind::Fill, g, filled_part(*im, r), clip, tinted(*gr), {}, 0);
                else if (auto* t = dynamic_cast<const Text*>(gr))
                    add(DrawnItem::Kind::Text, g, r, clip, tinted(*gr),
                        t->rich_text ? internal::strip_tags(t->text) : t->text, t->font_size);
            }
        });
    return out;
}

void paint(::eng::Image& img) {
    if (img.empty()) return;
    Vec2 screen = screen_size();
    Painter p{img, screen, img.width / screen.x, img.height / screen.y};
    // The same layers, bottom to top, as the pointer meets them top to bottom: the widget kit, the
    // engine canvases, the immediate GUI.
    paint_widgets(p);
    for (Canvas* c : internal::root_canvases_in_order())
        internal::walk_canvas(*c, [&](GameObject& g, const Rect& r, const Rect& clip) { paint_object(p, g, r, clip); });
    paint_gui(p);
}

}  // namespace ui
}  // namespace eng
