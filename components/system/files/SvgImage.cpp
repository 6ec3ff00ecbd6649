/*
 * Parses SVG text with libxml2, walks the tree with svgpp and returns the shapes as transformed
 * cubic outlines with plain colours. During the walk svgpp calls the Collector: entering an
 * element pushes an inherited style, attributes change the top style, path commands fill m_path,
 * and leaving a shape joins both into a PendingShape. Paints that name a gradient stay unresolved
 * until Take, after the whole document has been read. An exception during the walk, the point
 * limit included, makes ParseSvg return nothing.
 */
#include "components/system/files/SvgImage.h"

#include "platform/win/Crt.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

// The parser's arc-to-cubic iterator leaves points unset before its first step, which it
// never reads; inlined here, the optimiser cannot see that.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <svgpp/policy/xml/libxml2.hpp>
#include <svgpp/svgpp.hpp>

#include <boost/mpl/set.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

namespace tag = svgpp::tag;

// An affine transform a b c d e f: x' = a x + c y + e, y' = b x + d y + f.
using Affine = std::array<double, 6>;
constexpr Affine kIdentity = {1, 0, 0, 1, 0, 0};

// m x n: n applied first.
Affine Multiply(const Affine& m, const Affine& n)
{
    // Moving by (10, 0) times scaling by 2 gives {2, 0, 0, 2, 10, 0}, which takes x = 3 to 16.
    // With the factors swapped the offset would be scaled too and x would become 26.
    return {m[0] * n[0] + m[2] * n[1], m[1] * n[0] + m[3] * n[1],
            m[0] * n[2] + m[2] * n[3], m[1] * n[2] + m[3] * n[3],
            m[0] * n[4] + m[2] * n[5] + m[4], m[1] * n[4] + m[3] * n[5] + m[5]};
}

// A paint as the file gives it: none, a colour, or a gradient by its id (drawn in its
// first stop's colour, which may come later in the file).
struct PaintSource {
    // A default-constructed source paints nothing, which is what the setters for "none" assign.
    enum class Kind { None, Colour, Reference } kind = Kind::None;
    uint32_t rgb = 0;
    std::string id;
};

// The presentation values in force for one element. The defaults are those of the outermost
// element: black fill, no stroke, a stroke width of 1 and full opacity.
struct Style {
    PaintSource fill{PaintSource::Kind::Colour, 0, {}};
    PaintSource stroke;
    double strokeWidth = 1;
    double fillOpacity = 1;
    double strokeOpacity = 1;
    double opacity = 1;
    bool evenOdd = false;
    bool visible = true;
    bool displayed = true;
    Affine transform = kIdentity; // up to this element, its own included
};

// The gradient or stop being read.
struct GradientStop {
    uint32_t rgb = 0;
    double opacity = 1;
    // Tells a gradient that has received a stop from one that has none, which the default black
    // alone could not.
    bool seen = false;
};

// A finished outline whose paints still wait for the gradients. The alphas are kept apart from the
// paints because a gradient stop's own opacity is multiplied in later.
struct PendingShape {
    SvgShape shape;
    PaintSource fill;
    PaintSource stroke;
    double fillAlpha = 1;
    double strokeAlpha = 1;
};

uint32_t Argb(uint32_t rgb, double alpha)
{
    // A value that is not finite counts as opaque, since clamp would let NaN through to lround. An
    // alpha of 0.5 gives 127.5, rounded to 128, so red becomes 0x80FF0000.
    const double clamped = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0;
    return uint32_t(std::lround(clamped * 255.0)) << 24 | (rgb & 0xFFFFFFu);
}

// Stops the walk when the drawing holds too many points.
struct TooManyPoints {};

// The context object svgpp reports to, good for one document. m_styles and m_elements grow and
// shrink together, and their bottom entry, pushed by the constructor, belongs to the outermost
// element, so back() is valid while that element's attributes are read.
class Collector {
public:
    explicit Collector(double referenceWidth, double referenceHeight)
        : m_referenceWidth(referenceWidth), m_referenceHeight(referenceHeight)
    {
        // The outermost element is read into this context with no enter or exit.
        m_styles.push_back(Style{});
        m_elements.push_back(ElementKind::Container);
        // Percentage lengths are worked out against this size.
        m_lengths.set_viewport_size(referenceWidth, referenceHeight);
    }

    using length_factory_type = svgpp::factory::length::unitless<>;
    const length_factory_type& length_factory() const { return m_lengths; }

    // Elements
    template <class Element> void on_enter_element(Element)
    {
        // A child starts with all its parent's values except opacity, which begins at 1 again. The
        // transform is thus carried down, and so is displayed: once a group is switched off, its
        // children are too, as no setter switches display back on.
        Style child = m_styles.back();
        child.opacity = 1;
        m_styles.push_back(child);
        m_elements.push_back(Kind<Element>());
        if constexpr (std::is_same_v<Element, tag::element::stop>)
            m_stop = GradientStop{};
        // Each element collects its path from nothing.
        m_path.clear();
    }
    void on_exit_element()
    {
        // The Finish methods read the top style and the current gradient, so they must run before
        // the stacks are popped.
        const ElementKind kind = m_elements.back();
        if (kind == ElementKind::Shape)
            FinishShape();
        else if (kind == ElementKind::Stop)
            FinishStop();
        else if (kind == ElementKind::Gradient)
            m_currentGradient.clear();
        m_elements.pop_back();
        m_styles.pop_back();
    }

    // Viewport of the outermost drawing
    void set_viewport(double, double, double width, double height)
    {
        // Only the first viewport counts, so a nested svg element cannot change the size of the
        // drawing.
        if (!m_sized) {
            m_width = width;
            m_height = height;
            m_sized = true;
        }
    }
    void set_viewbox_size(double, double) {}
    void get_reference_viewport_size(double& width, double& height)
    {
        width = m_referenceWidth;
        height = m_referenceHeight;
    }
    void disable_rendering() { m_styles.back().displayed = false; }

    // Transforms
    // Each matrix of an element applies inside the ones before it.
    void transform_matrix(const boost::array<double, 6>& m)
    {
        // With the as_transform viewport policy the scaling of the view box arrives here as well,
        // so the points end up in the drawing's output units.
        Style& style = m_styles.back();
        style.transform = Multiply(style.transform, Affine{m[0], m[1], m[2], m[3], m[4], m[5]});
    }

    // Path data, every command as absolute lines and cubics
    void path_move_to(double x, double y, tag::coordinate::absolute)
    {
        // Each subpath starts with this single point, and every line or curve then adds three
        // more. A subpath with n segments therefore holds 3n + 1 points.
        m_path.push_back({});
        Add(x, y);
        m_current = {x, y};
        m_start = m_current;
    }
    void path_line_to(double x, double y, tag::coordinate::absolute)
    {
        EnsureSubpath();
        const auto [x0, y0] = m_current;
        // A straight line becomes a cubic with its control points at one third and two thirds of
        // the way: from (0, 0) to (9, 3) they are (3, 1) and (6, 2). Consumers then need to handle
        // only one kind of segment.
        Add(x0 + (x - x0) / 3, y0 + (y - y0) / 3);
        Add(x0 + 2 * (x - x0) / 3, y0 + 2 * (y - y0) / 3);
        Add(x, y);
        m_current = {x, y};
    }
    void path_cubic_bezier_to(double x1, double y1, double x2, double y2, double x, double y,
                              tag::coordinate::absolute)
    {
        EnsureSubpath();
        Add(x1, y1);
        Add(x2, y2);
        Add(x, y);
        m_current = {x, y};
    }
    void path_close_subpath()
    {
        // The closing line is added only when the path is not already back at its start, which
        // avoids a segment of no length.
        if (!m_path.empty() && m_current != m_start)
            path_line_to(m_start.first, m_start.second, tag::coordinate::absolute());
        m_current = m_start;
    }
    // Nothing is finished here; on_exit_element does that, so the shape uses the style as it
    // stands when the element ends.
    void path_exit() {}

    // Presentation
    void set(tag::attribute::fill, tag::value::none) { m_styles.back().fill = {}; }
    void set(tag::attribute::stroke, tag::value::none) { m_styles.back().stroke = {}; }
    // Style holds no current colour, so this value leaves the inherited paint in place.
    void set(tag::attribute::fill, tag::value::currentColor) {}
    void set(tag::attribute::stroke, tag::value::currentColor) {}
    void set(tag::attribute::fill, int rgb) { m_styles.back().fill = Colour(rgb); }
    void set(tag::attribute::stroke, int rgb) { m_styles.back().stroke = Colour(rgb); }
    // The ICC colour is dropped and the plain RGB value given with it is used.
    template <class Icc> void set(tag::attribute::fill, int rgb, Icc) { set(tag::attribute::fill(), rgb); }
    template <class Icc> void set(tag::attribute::stroke, int rgb, Icc) { set(tag::attribute::stroke(), rgb); }
    // Only the id is kept, as the gradient may not have been read yet. A fallback paint written
    // after the reference is accepted but not used.
    template <class Range, class... Fallback>
    void set(tag::attribute::fill, tag::iri_fragment, const Range& id, Fallback...)
    {
        m_styles.back().fill = Reference(id);
    }
    template <class Range, class... Fallback>
    void set(tag::attribute::stroke, tag::iri_fragment, const Range& id, Fallback...)
    {
        m_styles.back().stroke = Reference(id);
    }
    void set(tag::attribute::stroke_width, double width) { m_styles.back().strokeWidth = width; }
    void set(tag::attribute::fill_rule, tag::value::nonzero) { m_styles.back().evenOdd = false; }
    void set(tag::attribute::fill_rule, tag::value::evenodd) { m_styles.back().evenOdd = true; }
    void set(tag::attribute::fill_opacity, double value) { m_styles.back().fillOpacity = value; }
    void set(tag::attribute::stroke_opacity, double value) { m_styles.back().strokeOpacity = value; }
    void set(tag::attribute::opacity, double value) { m_styles.back().opacity = value; }
    void set(tag::attribute::visibility, tag::value::visible) { m_styles.back().visible = true; }
    void set(tag::attribute::visibility, tag::value::hidden) { m_styles.back().visible = false; }
    void set(tag::attribute::visibility, tag::value::collapse) { m_styles.back().visible = false; }
    void set(tag::attribute::display, tag::value::none) { m_styles.back().displayed = false; }

    // Gradients
    template <class Range> void set(tag::attribute::id, const Range& id)
    {
        // Ids of other elements are ignored. When an id occurs twice, try_emplace keeps the
        // existing entry, so the first stop ever stored under it goes on counting.
        if (m_elements.back() == ElementKind::Gradient) {
            m_currentGradient.assign(std::begin(id), std::end(id));
            m_gradients.try_emplace(m_currentGradient);
        }
    }
    void set(tag::attribute::stop_color, int rgb) { m_stop.rgb = uint32_t(rgb); }
    template <class Icc> void set(tag::attribute::stop_color, int rgb, Icc) { m_stop.rgb = uint32_t(rgb); }
    // Takes the remaining forms of the attribute and leaves the stop's colour as it is, black
    // unless set before.
    template <class Value> void set(tag::attribute::stop_color, Value) {}
    void set(tag::attribute::stop_opacity, double value) { m_stop.opacity = value; }

    // Every other value (inherit, other display modes, ...) changes nothing.
    template <class... Values> void set(Values&&...) {}

    SvgImage Take();
    bool Sized() const { return m_sized; }

private:
    enum class ElementKind { Container, Shape, Gradient, Stop };
    // Shape is what remains for path, rect, circle and the other drawn elements, whose outlines
    // all arrive as path commands.
    template <class Element> static ElementKind Kind()
    {
        if constexpr (std::is_same_v<Element, tag::element::linearGradient> ||
                      std::is_same_v<Element, tag::element::radialGradient>)
            return ElementKind::Gradient;
        else if constexpr (std::is_same_v<Element, tag::element::stop>)
            return ElementKind::Stop;
        else if constexpr (std::is_same_v<Element, tag::element::svg> ||
                           std::is_same_v<Element, tag::element::g> ||
                           std::is_same_v<Element, tag::element::defs>)
            return ElementKind::Container;
        else
            return ElementKind::Shape;
    }

    static PaintSource Colour(int rgb) { return {PaintSource::Kind::Colour, uint32_t(rgb), {}}; }
    template <class Range> static PaintSource Reference(const Range& id)
    {
        return {PaintSource::Kind::Reference, 0, std::string(std::begin(id), std::end(id))};
    }

    void EnsureSubpath()
    {
        // A line or curve with no move before it starts a subpath at the current point. Add relies
        // on this, because it appends to the last subpath without checking that there is one.
        if (m_path.empty())
            path_move_to(m_current.first, m_current.second, tag::coordinate::absolute());
    }
    void Add(double x, double y)
    {
        // The count runs over the whole document and not per path, and the limit is tested before
        // the point is stored.
        if (++m_points > kMaxSvgPathPoints)
            throw TooManyPoints{};
        m_path.back().push_back({x, y});
    }
    void FinishShape();
    void FinishStop();

    double m_referenceWidth;
    double m_referenceHeight;
    length_factory_type m_lengths;
    // One entry for each open element, the innermost last.
    std::vector<Style> m_styles;
    std::vector<ElementKind> m_elements;
    // The subpaths of the element being read, in its own coordinates; FinishShape applies the
    // transform.
    std::vector<std::vector<std::pair<double, double>>> m_path;
    std::pair<double, double> m_current{0, 0};
    std::pair<double, double> m_start{0, 0};
    size_t m_points = 0;
    std::vector<PendingShape> m_shapes;
    // The first stop of each gradient, by gradient id.
    std::map<std::string, GradientStop> m_gradients;
    // Empty outside a gradient and inside one without an id; stops read then are ignored.
    std::string m_currentGradient;
    GradientStop m_stop;
    double m_width = 0;
    double m_height = 0;
    bool m_sized = false;
};

} // namespace

namespace {

void Collector::FinishShape()
{
    const Style& style = m_styles.back();
    // An element that drew nothing leaves no entry in the list.
    if (m_path.empty())
        return;
    const Affine& m = style.transform;
    PendingShape pending;
    // A hidden shape is still kept, only marked as not visible.
    pending.shape.visible = style.visible && style.displayed;
    pending.shape.evenOdd = style.evenOdd;
    // A stroke scales with the mean scale of the transform.
    const double scale = std::sqrt(std::fabs(m[0] * m[3] - m[1] * m[2]));
    pending.shape.strokeWidth = float(style.strokeWidth * scale);
    for (const auto& subpath : m_path) {
        std::vector<SvgPoint> points;
        points.reserve(subpath.size());
        // Moving the control points is enough: an affine map of a cubic Bezier curve is the curve
        // of the mapped points.
        for (const auto& [x, y] : subpath)
            points.push_back({float(m[0] * x + m[2] * y + m[4]), float(m[1] * x + m[3] * y + m[5])});
        pending.shape.subpaths.push_back(std::move(points));
    }
    pending.fill = style.fill;
    pending.stroke = style.stroke;
    // The element's opacity is folded into both fill and stroke, so no separate layer is needed
    // for it.
    pending.fillAlpha = style.fillOpacity * style.opacity;
    pending.strokeAlpha = style.strokeOpacity * style.opacity;
    m_shapes.push_back(std::move(pending));
    m_path.clear();
}

void Collector::FinishStop()
{
    // The stop's gradient is the element around it; only its first stop counts.
    if (m_currentGradient.empty())
        return;
    GradientStop& first = m_gradients[m_currentGradient];
    if (!first.seen) {
        // The copy also brings over m_stop.seen, which is false, so the flag has to be set after
        // it.
        first = m_stop;
        first.seen = true;
    }
}

SvgImage Collector::Take()
{
    // Turns a paint source into a colour. With no paint, an unknown id or a gradient without
    // stops, the result stays a default-constructed SvgPaint.
    auto resolve = [&](const PaintSource& source, double alpha) {
        SvgPaint paint;
        if (source.kind == PaintSource::Kind::Colour) {
            paint = {false, Argb(source.rgb, alpha)};
        } else if (source.kind == PaintSource::Kind::Reference) {
            const auto found = m_gradients.find(source.id);
            // The opacities multiply: a fill at 0.5 with a stop at 0.5 gives 0.25, an alpha byte
            // of 64.
            if (found != m_gradients.end() && found->second.seen)
                paint = {false, Argb(found->second.rgb, alpha * found->second.opacity)};
        }
        return paint;
    };
    SvgImage image;
    image.width = float(m_width);
    image.height = float(m_height);
    for (PendingShape& pending : m_shapes) {
        // The shapes are moved out one by one in document order, so Take can deliver them only
        // once.
        pending.shape.fill = resolve(pending.fill, pending.fillAlpha);
        pending.shape.stroke = resolve(pending.stroke, pending.strokeAlpha);
        image.shapes.push_back(std::move(pending.shape));
    }
    return image;
}

// Bad values and unknown attributes are skipped; elements outside the set are passed over.
template <class Context>
struct SkippingErrors : svgpp::policy::error::raise_exception<Context> {
    // Returning true lets svgpp carry on where the base policy would throw. Errors without a
    // method here still go to that base and end the walk.
    template <class... Args> static bool unknown_element(const Context&, Args&&...) { return true; }
    template <class... Args> static bool unknown_attribute(const Context&, Args&&...) { return true; }
    template <class... Args> static bool unexpected_attribute(const Context&, Args&&...) { return true; }
    template <class... Args> static bool required_attribute_not_found(const Context&, Args&&...) { return true; }
    template <class... Args> static bool parse_failed(const Context&, Args&&...) { return true; }
    template <class... Args> static bool unexpected_element(const Context&, Args&&...) { return true; }
    template <class... Args> static bool negative_value(const Context&, Args&&...) { return true; }
};

using ProcessedElements = boost::mpl::set<
    tag::element::svg, tag::element::g, tag::element::defs, tag::element::path, tag::element::rect,
    tag::element::circle, tag::element::ellipse, tag::element::line, tag::element::polyline,
    tag::element::polygon, tag::element::linearGradient, tag::element::radialGradient,
    tag::element::stop>::type;

using ProcessedAttributes = boost::mpl::fold<
    boost::mpl::protect<boost::mpl::joint_view<svgpp::traits::shapes_attributes_by_element,
                                               svgpp::traits::viewport_attributes>>,
    boost::mpl::set<tag::attribute::transform, tag::attribute::fill, tag::attribute::stroke,
                    tag::attribute::stroke_width, tag::attribute::fill_rule, tag::attribute::fill_opacity,
                    tag::attribute::stroke_opacity, tag::attribute::opacity, tag::attribute::visibility,
                    tag::attribute::display, tag::attribute::style, tag::attribute::id,
                    tag::attribute::stop_color, tag::attribute::stop_opacity>::type,
    boost::mpl::insert<boost::mpl::_1, boost::mpl::_2>>::type;

using Traversal = svgpp::document_traversal<
    svgpp::processed_elements<ProcessedElements>, svgpp::processed_attributes<ProcessedAttributes>,
    svgpp::viewport_policy<svgpp::policy::viewport::as_transform>,
    svgpp::path_policy<svgpp::policy::path::minimal>, svgpp::error_policy<SkippingErrors<Collector>>,
    svgpp::length_policy<svgpp::policy::length::forward_to_method<Collector>>>;

// Frees the whole tree with the document; the nodes handed to the walk belong to it.
struct XmlDocumentFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// The size the outermost viewport takes its percentages of: the view box's, or none.
void ReferenceSize(xmlNode* root, double& width, double& height)
{
    // Set first, so that every early return below reports no reference size.
    width = height = 0;
    // xmlGetProp returns a copy that the caller has to release with xmlFree.
    std::unique_ptr<xmlChar, decltype(xmlFree)> box(xmlGetProp(root, BAD_CAST "viewBox"), xmlFree);
    if (!box)
        return;
    std::string text(reinterpret_cast<const char*>(box.get()));
    std::replace(text.begin(), text.end(), ',', ' ');
    // The results are written only after all four numbers have been read. "0,0,200,100" gives 200
    // by 100, while "0 0 200" stops at the missing fourth number and leaves both at zero.
    double values[4] = {};
    const char* at = text.c_str();
    for (double& value : values) {
        char* end = nullptr;
        value = std::strtod(at, &end);
        // strtod leaves end at the start when it finds no number.
        if (end == at)
            return;
        at = end;
    }
    width = values[2];
    height = values[3];
}

} // namespace

std::optional<SvgImage> ParseSvg(std::string_view text)
{
    // xmlReadMemory takes its length as an int, so a longer text could not be passed on correctly.
    if (text.size() > size_t(INT32_MAX))
        return std::nullopt;
    // Keeps libxml2 from fetching anything over the network and from printing its messages, and
    // has CDATA sections delivered as ordinary text.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
    // The document owns the root node used below, so it has to live until the walk is over.
    std::unique_ptr<xmlDoc, XmlDocumentFree> doc(
        xmlReadMemory(text.data(), int(text.size()), nullptr, nullptr, options));
    if (!doc)
        return std::nullopt;
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root)
        return std::nullopt;
    double referenceWidth = 0, referenceHeight = 0;
    ReferenceSize(root, referenceWidth, referenceHeight);
    try {
        Collector collector(referenceWidth, referenceHeight);
        Traversal::load_document(root, collector);
        SvgImage image = collector.Take();
        // Written as negated comparisons so that a NaN size is turned down along with zero and
        // negative ones.
        if (!(image.width > 0) || !(image.height > 0))
            return std::nullopt;
        return image;
    } catch (...) {
        // TooManyPoints ends here as well as svgpp's own exceptions, so the caller gets a complete
        // drawing or none, never one cut short by an exception.
        return std::nullopt;
    }
}
