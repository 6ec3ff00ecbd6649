/*
 * Gives Ruby code five kinds of brush, each object owning one brush of the drawing layer. Ruby
 * arguments are converted leniently to colours, numbers and points, and most unusable input gives
 * nil or leaves the brush as it was. The methods shared by gradients and textures are templates
 * over the C++ brush type and its BrushClass value, which selects the Ruby data type to check
 * against. Coordinates are stored just as Ruby gives them; scaling to pixels happens later on
 * copies. RubyBrushOf is the way back from a Ruby value to the brush for drawing code.
 */
#include "ruby/classes/RubyBrushClasses.h"

#include "ruby/classes/RubyBitmapClasses.h"
#include "ruby/classes/RubyColorClass.h"
#include "ruby/host/RubyConvert.h"
#include "ruby/classes/RubyGraphicsPathClass.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

// The colour of a Brush made without a usable Color argument.
constexpr Gdiplus::ARGB kOpaqueBlack = 0xFF000000u;

// These values index kBrushTypes, so both lists must keep the same order.
enum BrushClass { kSolid, kLinear, kPathGradient, kTexture, kHatch };

// One function serves all five types, which is why WrapBrush stores every brush as a pointer to
// the base class.
void BrushFree(void* brush)
{
    delete static_cast<Gdiplus::Brush*>(brush);
}

// One type a class, named as the class: an object is ours when both its class's name and
// its type are.
const rb_data_type_t kBrushTypes[] = {
    {"Brush", {nullptr, BrushFree, nullptr, {}}, nullptr, nullptr, RUBY_TYPED_FREE_IMMEDIATELY},
    {"LinearGradientBrush", {nullptr, BrushFree, nullptr, {}}, nullptr, nullptr, RUBY_TYPED_FREE_IMMEDIATELY},
    {"PathGradientBrush", {nullptr, BrushFree, nullptr, {}}, nullptr, nullptr, RUBY_TYPED_FREE_IMMEDIATELY},
    {"TextureBrush", {nullptr, BrushFree, nullptr, {}}, nullptr, nullptr, RUBY_TYPED_FREE_IMMEDIATELY},
    {"HatchBrush", {nullptr, BrushFree, nullptr, {}}, nullptr, nullptr, RUBY_TYPED_FREE_IMMEDIATELY},
};

// One accepted spelling and the wrap mode number it stands for; the number is cast straight to
// Gdiplus::WrapMode.
struct WrapWord {
    const char* word;
    int mode;
};

// The words one brush class understands. The class name must match the name in kBrushTypes
// exactly, because SetWrapMode looks the table up by it.
struct WrapTable {
    const char* className;
    std::initializer_list<WrapWord> words; // anything else is 0, tile
};

// Words are in lower case, as the lookup expects. A linear gradient knows mode 1 only, so "flipy"
// or "clamp" gives it plain tiling, while the other two classes tell the modes apart.
const WrapTable kWrapTables[] = {
    {"LinearGradientBrush", {{"flipx", 1}, {"1", 1}, {"flip", 1}, {"flipxy", 1}}},
    {"PathGradientBrush",
     {{"flipx", 1}, {"1", 1}, {"flipy", 2}, {"2", 2}, {"flipxy", 3}, {"3", 3}, {"clamp", 4}, {"4", 4},
      {"notile", 4}, {"", 4}}},
    {"TextureBrush", {{"flipx", 1}, {"1", 1}, {"flipy", 2}, {"2", 2}, {"flipxy", 3}, {"3", 3}, {"clamp", 4}, {"4", 4}}},
};

struct HatchWord {
    const char* word;
    int style;
};

// Upper-case names with their hatch style numbers; some styles have two names. Style 0,
// horizontal, has no entry because it is what an unknown word gives.
const HatchWord kHatchWords[] = {
    {"VERTICAL", 1}, {"FORWARDDIAGONAL", 2}, {"DOWNWARDDIAGONAL", 2}, {"BACKWARDDIAGONAL", 3}, {"UPWARDDIAGONAL", 3},
    {"CROSS", 4}, {"DIAGONALCROSS", 5}, {"05PERCENT", 6}, {"10PERCENT", 7}, {"20PERCENT", 8}, {"25PERCENT", 9},
    {"30PERCENT", 10}, {"40PERCENT", 11}, {"50PERCENT", 12}, {"60PERCENT", 13}, {"70PERCENT", 14},
    {"75PERCENT", 15}, {"80PERCENT", 16}, {"90PERCENT", 17}, {"LIGHTDOWNWARDDIAGONAL", 18},
    {"LIGHTUPWARDDIAGONAL", 19}, {"DARKDOWNWARDDIAGONAL", 20}, {"DARKUPWARDDIAGONAL", 21},
    {"WIDEDOWNWARDDIAGONAL", 22}, {"WIDEUPWARDDIAGONAL", 23}, {"LIGHTVERTICAL", 24}, {"LIGHTHORIZONTAL", 25},
    {"NARROWVERTICAL", 26}, {"NARROWHORIZONTAL", 27}, {"DARKVERTICAL", 28}, {"DARKHORIZONTAL", 29},
    {"DASHEDDOWNWARDDIAGONAL", 30}, {"DASHEDUPWARDDIAGONAL", 31}, {"DASHEDHORIZONTAL", 32},
    {"DASHEDVERTICAL", 33}, {"SMALLCONFETTI", 34}, {"LARGECONFETTI", 35}, {"ZIGZAG", 36}, {"WAVE", 37},
    {"DIAGONALBRICK", 38}, {"HORIZONTALBRICK", 39}, {"WEAVE", 40}, {"PLAID", 41}, {"DIVOT", 42},
    {"DOTTEDGRID", 43}, {"DOTTEDDIAMOND", 44}, {"SHINGLE", 45}, {"TRELLIS", 46}, {"SPHERE", 47},
    {"SMALLGRID", 48}, {"SMALLCHECKERBOARD", 49}, {"LARGECHECKERBOARD", 50}, {"OUTLINEDDIAMOND", 51},
    {"SOLIDDIAMOND", 52},
};
// The highest style number in the table above; it also limits which numbers are accepted as text,
// so the two must change together.
constexpr int kLastHatchStyle = 52;

template <typename T>
T& BrushOf(VALUE self, BrushClass kind)
{
    // Raises a Ruby TypeError for an object of another kind. T has to be the class that was
    // wrapped under this kind, since the cast itself checks nothing.
    return *static_cast<T*>(rb_check_typeddata(self, &kBrushTypes[kind]));
}

// The object is made before the brush is handed to it, so that a failed allocation of
// the object loses nothing.
VALUE WrapBrush(VALUE klass, BrushClass kind, std::unique_ptr<Gdiplus::Brush> brush)
{
    const VALUE object = TypedData_Wrap_Struct(klass, &kBrushTypes[kind], nullptr);
    DATA_PTR(object) = brush.release();
    return object;
}

// The change function is called with an unsigned char, because tolower and toupper are undefined
// for negative values other than EOF, and a plain char above 127 can be negative.
std::string Cased(VALUE value, int (*change)(int))
{
    std::string text = RubyToText(value);
    std::transform(text.begin(), text.end(), text.begin(), [change](unsigned char c) { return char(change(c)); });
    return text;
}

// A factor of 1 keeps the number in the units Ruby code uses.
float Lenient(VALUE value)
{
    return RubyToScaledFloat(value, 1.0f);
}

// --- Brush: one colour

VALUE SolidAllocate(VALUE klass)
{
    // A brush exists as soon as the object does, so a subclass that never calls super in
    // initialize, or a copy not yet filled in, still has something valid to work on.
    return WrapBrush(klass, kSolid, std::make_unique<Gdiplus::SolidBrush>(Gdiplus::Color(kOpaqueBlack)));
}

VALUE SolidInitialize(int argc, VALUE* argv, VALUE self)
{
    // A missing argument or one that is no Color gives opaque black; further arguments are
    // ignored.
    const std::optional<uint32_t> colour = argc >= 1 ? RubyColorArgbOf(argv[0]) : std::nullopt;
    BrushOf<Gdiplus::SolidBrush>(self, kSolid).SetColor(Gdiplus::Color(colour ? *colour : kOpaqueBlack));
    return self;
}

// Serves dup and clone. Allocation has already given the new object a brush of its own, so only
// the colour is carried over; sharing the pointer would free one brush twice.
VALUE SolidInitializeCopy(VALUE self, VALUE other)
{
    Gdiplus::Color colour(kOpaqueBlack);
    BrushOf<Gdiplus::SolidBrush>(other, kSolid).GetColor(&colour);
    BrushOf<Gdiplus::SolidBrush>(self, kSolid).SetColor(colour);
    return self;
}

VALUE SolidSetColor(VALUE self, VALUE colour)
{
    // Unlike initialize, this keeps the present colour when the argument is no Color.
    if (const std::optional<uint32_t> argb = RubyColorArgbOf(colour))
        BrushOf<Gdiplus::SolidBrush>(self, kSolid).SetColor(Gdiplus::Color(*argb));
    return Qnil;
}

// --- what the gradients and the texture share

template <typename T, BrushClass Kind>
VALUE SetWrapMode(VALUE self, VALUE word)
{
    // The data type's name doubles as the class name in kWrapTables, so the same word can mean
    // different modes for different brushes. An unknown word sets tiling; it does not keep the old
    // mode.
    const int mode = BrushWrapModeOfText(kBrushTypes[Kind].wrap_struct_name, Cased(word, ::tolower));
    BrushOf<T>(self, Kind).SetWrapMode(Gdiplus::WrapMode(mode));
    return Qnil;
}

template <typename T, BrushClass Kind>
VALUE RotateTransform(VALUE self, VALUE angle)
{
    // Prepending makes the new step act before those already set. After a translation by 10 and
    // then a scaling by 2, the point 1 goes to 2 and then to 12; appending would give 22.
    BrushOf<T>(self, Kind).RotateTransform(Lenient(angle), Gdiplus::MatrixOrderPrepend);
    return Qnil;
}

template <typename T, BrushClass Kind>
VALUE ScaleTransform(VALUE self, VALUE sx, VALUE sy)
{
    BrushOf<T>(self, Kind).ScaleTransform(Lenient(sx), Lenient(sy), Gdiplus::MatrixOrderPrepend);
    return Qnil;
}

template <typename T, BrushClass Kind>
VALUE TranslateTransform(VALUE self, VALUE dx, VALUE dy)
{
    BrushOf<T>(self, Kind).TranslateTransform(Lenient(dx), Lenient(dy), Gdiplus::MatrixOrderPrepend);
    return Qnil;
}

template <typename T, BrushClass Kind>
VALUE ResetTransform(VALUE self)
{
    // Drops every rotation, scaling and translation set so far; the wrap mode and colours are not
    // touched.
    BrushOf<T>(self, Kind).ResetTransform();
    return Qnil;
}

template <typename T, BrushClass Kind>
void DefineTransforms(VALUE klass)
{
    // The extra parentheses keep the preprocessor from taking the comma between the template
    // arguments for one between macro arguments. Each brush class gets its own instances, so a
    // method knows its type without looking at the object.
    rb_define_method(klass, "setWrapMode", RUBY_METHOD_FUNC((SetWrapMode<T, Kind>)), 1);
    rb_define_method(klass, "rotateTransform", RUBY_METHOD_FUNC((RotateTransform<T, Kind>)), 1);
    rb_define_method(klass, "scaleTransform", RUBY_METHOD_FUNC((ScaleTransform<T, Kind>)), 2);
    rb_define_method(klass, "translateTransform", RUBY_METHOD_FUNC((TranslateTransform<T, Kind>)), 2);
    rb_define_method(klass, "resetTransform", RUBY_METHOD_FUNC((ResetTransform<T, Kind>)), 0);
}

// [factor, position] pairs; entries that are no pair of numbers are skipped and nothing
// is set without one pair. The drawing layer judges the positions.
template <typename T, BrushClass Kind>
VALUE SetBlend(VALUE self, VALUE pairs)
{
    if (!RB_TYPE_P(pairs, T_ARRAY))
        return Qnil;
    std::vector<float> factors, positions;
    for (long i = 0; i < RARRAY_LEN(pairs); ++i) {
        RubyPoint pair;
        // Factor and position are added together or not at all, which keeps both lists the same
        // length: [[0, 0], nil, [1, 1]] gives two factors and two positions.
        if (RubyToPoint(RARRAY_AREF(pairs, i), 1.0f, pair)) {
            factors.push_back(pair.x);
            positions.push_back(pair.y);
        }
    }
    // Without this test a list of unusable entries would reach the drawing layer with a count of
    // 0.
    if (!factors.empty())
        BrushOf<T>(self, Kind).SetBlend(factors.data(), positions.data(), int(factors.size()));
    return Qnil;
}

// [Color, position] pairs, as the blend.
template <typename T, BrushClass Kind>
VALUE SetInterpolationColors(VALUE self, VALUE pairs)
{
    if (!RB_TYPE_P(pairs, T_ARRAY))
        return Qnil;
    std::vector<Gdiplus::Color> colours;
    std::vector<float> positions;
    for (long i = 0; i < RARRAY_LEN(pairs); ++i) {
        const VALUE pair = RARRAY_AREF(pairs, i);
        // Entries beyond the second are ignored, so a longer Array still counts as a pair.
        if (!RB_TYPE_P(pair, T_ARRAY) || RARRAY_LEN(pair) < 2)
            continue;
        // Only the colour decides whether the pair is used; the position goes through the lenient
        // conversion. Both lists grow together, as the call below takes a single count for them.
        if (const std::optional<uint32_t> argb = RubyColorArgbOf(RARRAY_AREF(pair, 0))) {
            colours.emplace_back(*argb);
            positions.push_back(Lenient(RARRAY_AREF(pair, 1)));
        }
    }
    if (!colours.empty())
        BrushOf<T>(self, Kind).SetInterpolationColors(colours.data(), positions.data(), int(colours.size()));
    return Qnil;
}

template <typename T, BrushClass Kind>
VALUE SetBlendTriangularShape(VALUE self, VALUE focus, VALUE scale)
{
    // Focus and scale are passed on as given, with no limit to a range here.
    BrushOf<T>(self, Kind).SetBlendTriangularShape(Lenient(focus), Lenient(scale));
    return Qnil;
}

template <typename T, BrushClass Kind>
VALUE SetBlendBellShape(VALUE self, VALUE focus, VALUE scale)
{
    BrushOf<T>(self, Kind).SetBlendBellShape(Lenient(focus), Lenient(scale));
    return Qnil;
}

template <typename T, BrushClass Kind>
void DefineBlends(VALUE klass)
{
    rb_define_method(klass, "setBlend", RUBY_METHOD_FUNC((SetBlend<T, Kind>)), 1);
    rb_define_method(klass, "setBlendTriangularShape", RUBY_METHOD_FUNC((SetBlendTriangularShape<T, Kind>)), 2);
    rb_define_method(klass, "setBlendBellShape", RUBY_METHOD_FUNC((SetBlendBellShape<T, Kind>)), 2);
    rb_define_method(klass, "setInterpolationColors", RUBY_METHOD_FUNC((SetInterpolationColors<T, Kind>)), 1);
    // Gradients get the transforms as well, so their initialisers call this function alone.
    DefineTransforms<T, Kind>(klass);
}

// A class made only by its own new: no allocation function, so no copies either.
VALUE DefineMadeByNew(const char* name)
{
    const VALUE klass = rb_define_class(name, rb_cObject);
    rb_undef_alloc_func(klass);
    return klass;
}

// --- LinearGradientBrush

// (rectangle, colour, colour, angle, scalable): nil for a colour that is no Color or a
// rectangle that is no Array of four; scalable only for true.
VALUE LinearNew(VALUE klass, VALUE rect, VALUE from, VALUE to, VALUE angle, VALUE scalable)
{
    const std::optional<uint32_t> first = RubyColorArgbOf(from);
    const std::optional<uint32_t> second = RubyColorArgbOf(to);
    RubyRect r;
    // Everything is checked before a brush is made, so nil is returned with nothing to clean up.
    // The factor 1 keeps the rectangle in grid units; ScaledBrushCopy scales it for drawing.
    if (!first || !second || !RubyToRect(rect, 1.0f, r))
        return Qnil;
    return WrapBrush(klass, kLinear,
                     std::make_unique<Gdiplus::LinearGradientBrush>(
                         Gdiplus::RectF(r.x, r.y, r.width, r.height), Gdiplus::Color(*first),
                         Gdiplus::Color(*second), Lenient(angle), scalable == Qtrue ? TRUE : FALSE));
}

// --- PathGradientBrush

VALUE PathGradientNew(VALUE klass, VALUE shape)
{
    // A GraphicsPath is tried first; any other value is read as a list of points.
    if (const Gdiplus::GraphicsPath* path = RubyGraphicsPathOf(shape))
        return WrapBrush(klass, kPathGradient, std::make_unique<Gdiplus::PathGradientBrush>(path));
    std::vector<Gdiplus::PointF> points;
    for (const RubyPoint& point : RubyArrayToPoints(shape, 1.0f))
        points.emplace_back(point.x, point.y);
    // No usable point means no brush: the caller gets nil from new, not an object without a shape.
    if (points.empty())
        return Qnil;
    return WrapBrush(klass, kPathGradient,
                     std::make_unique<Gdiplus::PathGradientBrush>(points.data(), int(points.size()),
                                                                  Gdiplus::WrapModeClamp));
}

// Raises for any other kind of object, like BrushOf, so the setters below need no check of self.
Gdiplus::PathGradientBrush& PathGradientOf(VALUE self)
{
    return BrushOf<Gdiplus::PathGradientBrush>(self, kPathGradient);
}

// The Colors in order; nothing is set when there are more than the brush has points.
VALUE SetSurroundColors(VALUE self, VALUE list)
{
    if (!RB_TYPE_P(list, T_ARRAY))
        return Qnil;
    std::vector<Gdiplus::Color> colours;
    // Entries that are no Color are left out and the later ones move up, so a gap in the list
    // shifts the colours to earlier points.
    for (long i = 0; i < RARRAY_LEN(list); ++i)
        if (const std::optional<uint32_t> argb = RubyColorArgbOf(RARRAY_AREF(list, i)))
            colours.emplace_back(*argb);
    if (colours.empty())
        return Qnil;
    Gdiplus::PathGradientBrush& brush = PathGradientOf(self);
    const int points = brush.GetPointCount();
    // Passed by address because the drawing layer also reports back through it how many colours it
    // took.
    int count = int(colours.size());
    // For a brush with 4 points, 3 colours are set, while 5 leave all the old ones in place.
    if (points > 0 && count <= points)
        brush.SetSurroundColors(colours.data(), &count);
    return Qnil;
}

VALUE SetCenterColor(VALUE self, VALUE colour)
{
    // Anything but a Color leaves the centre as it is.
    if (const std::optional<uint32_t> argb = RubyColorArgbOf(colour))
        PathGradientOf(self).SetCenterColor(Gdiplus::Color(*argb));
    return Qnil;
}

VALUE SetCenterPoint(VALUE self, VALUE x, VALUE y)
{
    PathGradientOf(self).SetCenterPoint(Gdiplus::PointF(Lenient(x), Lenient(y)));
    return Qnil;
}

VALUE SetFocusScales(VALUE self, VALUE sx, VALUE sy)
{
    // The scales are shares of the shape's width and height within which the centre colour holds
    // before it starts to blend.
    PathGradientOf(self).SetFocusScales(Lenient(sx), Lenient(sy));
    return Qnil;
}

// --- TextureBrush

// (bitmap): a brush over a copy of its picture; nil for anything else.
VALUE TextureNew(VALUE klass, VALUE bitmap)
{
    // This pointer still belongs to the Bitmap object, so it must not be deleted here.
    Gdiplus::Bitmap* picture = RubyBitmapOf(bitmap);
    if (!picture)
        return Qnil;
    return WrapBrush(klass, kTexture, std::make_unique<Gdiplus::TextureBrush>(picture, Gdiplus::WrapModeTile));
}

// --- HatchBrush

// (style, foreground, background): nil without a foreground Color; the background is
// transparent black unless a third argument is a Color.
VALUE HatchNew(int argc, VALUE* argv, VALUE klass)
{
    // The count is tested before argv[1] is read; passing this test also guarantees the argv[0]
    // used further down.
    const std::optional<uint32_t> fore = argc >= 2 ? RubyColorArgbOf(argv[1]) : std::nullopt;
    if (!fore)
        return Qnil;
    const std::optional<uint32_t> back = argc == 3 ? RubyColorArgbOf(argv[2]) : std::nullopt;
    // Case does not matter to the caller, since the table holds upper-case names; a number works
    // too, as its text.
    const int style = HatchStyleOfText(Cased(argv[0], ::toupper));
    return WrapBrush(klass, kHatch,
                     std::make_unique<Gdiplus::HatchBrush>(Gdiplus::HatchStyle(style), Gdiplus::Color(*fore),
                                                           Gdiplus::Color(back ? *back : 0u)));
}

} // namespace

const Gdiplus::Brush* RubyBrushOf(VALUE value)
{
    // Immediate values have no class pointer or data to look at, so they must go before the loop.
    if (RB_SPECIAL_CONST_P(value))
        return nullptr;
    // The pointer returned stays owned by the Ruby object, which has to be kept alive for as long
    // as the brush is used.
    for (const rb_data_type_t& type : kBrushTypes)
        if (RubyIsClass(value, type.wrap_struct_name) && rb_typeddata_is_kind_of(value, &type))
            return static_cast<const Gdiplus::Brush*>(DATA_PTR(value));
    return nullptr;
}

// The word must already be in lower case, since the comparison is exact. "flipy" gives 2 for a
// TextureBrush and 0 for a LinearGradientBrush; a class without a table always gives tile.
int BrushWrapModeOfText(const char* className, const std::string& lowered)
{
    for (const WrapTable& table : kWrapTables) {
        if (std::strcmp(table.className, className) != 0)
            continue;
        for (const WrapWord& w : table.words)
            if (lowered == w.word)
                return w.mode;
    }
    return Gdiplus::WrapModeTile;
}

// Expects upper-case text and tries the names before the numbers. "WAVE" and "37" both give 37.
int HatchStyleOfText(const std::string& upper)
{
    for (const HatchWord& w : kHatchWords)
        if (upper == w.word)
            return w.style;
    // The text has to match the plain number exactly, so "07" and "53" end up as horizontal, and
    // so does "0", whose style that is.
    for (int style = 1; style <= kLastHatchStyle; ++style)
        if (upper == std::to_string(style))
            return style;
    return Gdiplus::HatchStyleHorizontal;
}

void InitBrushClass()
{
    const VALUE klass = rb_define_class("Brush", rb_cObject);
    // The only brush class with an allocation function: new goes through allocate and initialize
    // in the usual Ruby way, and dup and clone work.
    rb_define_alloc_func(klass, SolidAllocate);
    rb_define_method(klass, "initialize", RUBY_METHOD_FUNC(SolidInitialize), -1);
    rb_define_method(klass, "initialize_copy", RUBY_METHOD_FUNC(SolidInitializeCopy), 1);
    rb_define_method(klass, "setColor", RUBY_METHOD_FUNC(SolidSetColor), 1);
}

void InitLinearGradientBrushClass()
{
    const VALUE klass = DefineMadeByNew("LinearGradientBrush");
    rb_define_singleton_method(klass, "new", RUBY_METHOD_FUNC(LinearNew), 5);
    // Adds the blend methods and, through them, the wrap mode and transforms.
    DefineBlends<Gdiplus::LinearGradientBrush, kLinear>(klass);
}

void InitPathGradientBrushClass()
{
    const VALUE klass = DefineMadeByNew("PathGradientBrush");
    rb_define_singleton_method(klass, "new", RUBY_METHOD_FUNC(PathGradientNew), 1);
    DefineBlends<Gdiplus::PathGradientBrush, kPathGradient>(klass);
    // What follows applies to a shape with a centre and boundary points, so it is not part of the
    // shared blend methods.
    rb_define_method(klass, "setSurroundColors", RUBY_METHOD_FUNC(SetSurroundColors), 1);
    rb_define_method(klass, "setCenterColor", RUBY_METHOD_FUNC(SetCenterColor), 1);
    rb_define_method(klass, "setCenterPoint", RUBY_METHOD_FUNC(SetCenterPoint), 2);
    rb_define_method(klass, "setFocusScales", RUBY_METHOD_FUNC(SetFocusScales), 2);
}

void InitTextureBrushClass()
{
    const VALUE klass = DefineMadeByNew("TextureBrush");
    rb_define_singleton_method(klass, "new", RUBY_METHOD_FUNC(TextureNew), 1);
    // Transforms and wrap mode only: a texture takes its colours from the picture and has nothing
    // to blend.
    DefineTransforms<Gdiplus::TextureBrush, kTexture>(klass);
}

void InitHatchBrushClass()
{
    // No setters are defined, so style and colours are settled once new returns.
    rb_define_singleton_method(DefineMadeByNew("HatchBrush"), "new", RUBY_METHOD_FUNC(HatchNew), -1);
}
