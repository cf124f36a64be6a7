/*
 * Turns a line of action text into engine actions by recursive descent. Loading strips whitespace,
 * expands macros and looks for a kept prototype; on a miss, readAction cuts the text into a name
 * and arguments, finds the builder for that name, and the builder reads its arguments through
 * Args, which calls readAction again for nested actions. One Reading is passed by reference
 * through the whole recursion, so a member lost at any depth reaches load_action, which then hands
 * out the action without keeping it.
 */
#include "markup/action_loader.h"

#include <algorithm>
#include <pugixml.hpp>
#include <unordered_map>

#include "engine/action_ease.h"
#include "engine/action_transform.h"
#include "engine/xml_file.h"
#include "markup/action_loader_cache.h"
#include "markup/action_text.h"
#include "markup/macros.h"
#include "markup/values.h"

namespace {

using eng::RefPtr;

// Nesting deeper than this gives no action: no content needs it, and a runaway text must
// not exhaust the stack.
constexpr int kMaxNesting = 64;

// One reading of a text: how deep it is nested, and whether every member it named was
// built (a text that lost one is not kept as a prototype).
struct Reading {
    // Raised around each builder call and lowered after it, so siblings do not add up: only calls
    // inside calls count towards kMaxNesting.
    int depth = 0;
    // Goes from true to false and never back during one reading, since one lost member is enough
    // to keep the text out of the cache.
    bool complete = true;
};

// Declared ahead because Args::action calls it while readAction itself needs Args, which closes
// the recursion.
RefPtr<eng::Action> readAction(std::string_view text, Reading& reading);

// NAME[ARGUMENTS] cut into the name and the top-level arguments; false without "[".
bool splitCall(std::string_view text, std::string_view& name, std::vector<std::string_view>& args) {
    // Only the outer level is cut here; nested calls stay whole for a later readAction.
    // "Sequence[MoveBy[0.5,0,20],Hide[]]" gives the name "Sequence" and the arguments
    // "MoveBy[0.5,0,20]" and "Hide[]". The pieces are views into `text`, so its buffer must
    // outlive them.
    auto open = text.find('[');
    if (open == std::string_view::npos) return false;
    name = text.substr(0, open);
    args.clear();
    int depth = 0;
    size_t start = open + 1;
    for (size_t i = start; i < text.size(); ++i) {
        char c = text[i];
        if (c == '[') {
            ++depth;
        } else if (c == ']') {
            // At depth 0 this bracket closes the call itself: the last piece is stored even when
            // empty, and whatever follows the bracket is ignored.
            if (depth == 0) {
                args.push_back(text.substr(start, i - start));
                return true;
            }
            --depth;
        } else if (c == ',' && depth == 0) {
            args.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // No closing bracket: the arguments run to the end of the text.
    args.push_back(text.substr(start));
    return true;
}

// The arguments of one call, read by position; a missing one is empty text.
class Args {
public:
    // Both references are kept, not copied, so an Args must not outlive the vector and the Reading
    // it was given; readAction makes it as a temporary for one builder call.
    Args(const std::vector<std::string_view>& args, Reading& reading) : args_(args), reading_(reading) {}

    size_t size() const { return args_.size(); }
    std::string_view text(size_t i) const { return i < args_.size() ? args_[i] : std::string_view(); }
    float number(size_t i) const { return strToFloat(text(i)); }
    int integer(size_t i) const { return strToInt(text(i)); }
    // Clamped before the cast, which would otherwise wrap: 300 gives 255 rather than 44, and -5
    // gives 0.
    uint8_t byte(size_t i) const { return uint8_t(std::clamp(integer(i), 0, 255)); }
    // Takes two neighbouring arguments, x at `xAt` and y right after it, so point(1) uses
    // arguments 1 and 2.
    eng::Vec2 point(size_t xAt) const { return eng::Vec2(number(xAt), number(xAt + 1)); }

    RefPtr<eng::Action> action(size_t i) const { return readAction(text(i), reading_); }
    // The argument as an action of the wanted kind; null when it is another kind.
    template <class Kind>
    RefPtr<Kind> actionOf(size_t i) const {
        // The local pointer keeps the action alive until the returned one holds it too; when the
        // cast fails, the action is released here.
        auto a = action(i);
        return RefPtr<Kind>(dynamic_cast<Kind*>(a.get()));
    }
    // Every argument from `from` on as timed actions; those that give none are left out.
    eng::ActionList timedFrom(size_t from) const {
        eng::ActionList list;
        for (size_t i = from; i < args_.size(); ++i) {
            if (auto a = actionOf<eng::FiniteTimeAction>(i))
                list.push_back(a);
            else
                reading_.complete = false;
        }
        return list;
    }
    // The arguments from `from` on joined with "," again.
    std::string joinedFrom(size_t from) const {
        // Undoes the cutting of splitCall for arguments that contain commas themselves: for
        // "Animate[0.4,folder:ui/,frames:a.png,b.png]", joining from 1 gives
        // "folder:ui/,frames:a.png,b.png".
        std::string joined;
        for (size_t i = from; i < args_.size(); ++i) {
            if (i > from) joined += ',';
            joined += args_[i];
        }
        return joined;
    }
    void markIncomplete() const { reading_.complete = false; }

private:
    const std::vector<std::string_view>& args_;
    Reading& reading_;
};

using Builder = RefPtr<eng::Action> (*)(const Args&);

// Shared by the easing builders: argument 0 must be an ActionInterval, otherwise the whole ease is
// null. The loss needs no mark here, because a surrounding Sequence or Spawn marks the null member
// and a null at the top is not kept anyway.
RefPtr<eng::Action> eased(const Args& a, eng::EaseCurve curve, eng::EaseParams params = {}) {
    auto inner = a.actionOf<eng::ActionInterval>(0);
    if (!inner) return nullptr;
    return eng::Ease::create(inner, curve, params);
}

// The curve is a template parameter so that each curve gives a plain function that fits the
// Builder pointer, which cannot carry captured state.
template <eng::EaseCurve curve>
RefPtr<eng::Action> rateEase(const Args& a) {
    eng::EaseParams params;
    params.rate = a.number(1);
    return eased(a, curve, params);
}

template <eng::EaseCurve curve>
RefPtr<eng::Action> plainEase(const Args& a) {
    return eased(a, curve);
}

RefPtr<eng::Action> sequence(const Args& a) {
    auto list = a.timedFrom(0);
    if (list.empty()) return nullptr;
    return eng::Sequence::create(std::move(list));
}

RefPtr<eng::Action> spawn(const Args& a) {
    auto list = a.timedFrom(0);
    if (list.empty()) return nullptr;
    return eng::Spawn::create(std::move(list));
}

RefPtr<eng::Action> repeat(const Args& a) {
    auto inner = a.actionOf<eng::FiniteTimeAction>(0);
    if (!inner) return nullptr;
    // A negative count becomes 0 before the conversion; -1 cast directly to unsigned would ask for
    // over four billion repeats.
    return eng::Repeat::create(inner, unsigned(std::max(0, a.integer(1))));
}

RefPtr<eng::Action> repeatForever(const Args& a) {
    auto inner = a.actionOf<eng::ActionInterval>(0);
    if (!inner) return nullptr;
    return eng::RepeatForever::create(inner);
}

RefPtr<eng::Action> bezier(const Args& a) {
    eng::EaseParams params;
    params.p0 = a.number(1);
    params.p1 = a.number(2);
    params.p2 = a.number(3);
    params.p3 = a.number(4);
    return eased(a, eng::EaseCurve::Bezier, params);
}

RefPtr<eng::Action> animate(const Args& a) {
    auto action = action_text::animationFor(a.joinedFrom(1), a.number(0));
    // An animation without frames may find them on a later load, so the text around it must not be
    // frozen as a prototype without it.
    if (!action) a.markIncomplete();
    return action;
}

const std::unordered_map<std::string_view, Builder>& builders() {
    using C = eng::EaseCurve;
    // Built on the first call and shared afterwards. The string_view keys point at string
    // literals, which live as long as the process; a key made from a temporary string would
    // dangle. Lambdas added here must capture nothing, or they no longer convert to Builder.
    static const std::unordered_map<std::string_view, Builder> table = {
        {"Sequence", sequence},
        {"Spawn", spawn},
        {"DelayTime",
         [](const Args& a) -> RefPtr<eng::Action> { return eng::DelayTime::create(a.number(0)); }},
        {"ScaleTo",
         [](const Args& a) -> RefPtr<eng::Action> {
             return eng::ScaleTo::create(a.number(0), a.number(1), a.number(2));
         }},
        {"ScaleBy",
         [](const Args& a) -> RefPtr<eng::Action> {
             return eng::ScaleBy::create(a.number(0), a.number(1), a.number(2));
         }},
        {"SkewTo",
         [](const Args& a) -> RefPtr<eng::Action> {
             return eng::SkewTo::create(a.number(0), a.number(1), a.number(2));
         }},
        {"SkewBy",
         [](const Args& a) -> RefPtr<eng::Action> {
             return eng::SkewBy::create(a.number(0), a.number(1), a.number(2));
         }},
        {"MoveTo",
         [](const Args& a) -> RefPtr<eng::Action> { return eng::MoveTo::create(a.number(0), a.point(1)); }},
        {"MoveBy",
         [](const Args& a) -> RefPtr<eng::Action> { return eng::MoveBy::create(a.number(0), a.point(1)); }},
        {"RotateTo",
         [](const Args& a) -> RefPtr<eng::Action> {
             return eng::RotateTo::create(a.number(0), a.number(1));
         }},
        {"RotateBy",
         [](const Args& a) -> RefPtr<eng::Action> {
             return eng::RotateBy::create(a.number(0), a.number(1));
         }},
        {"JumpTo",
         [](const Args& a) -> RefPtr<eng::Action> {
             return eng::JumpTo::create(a.number(0), a.point(1), a.number(3), a.integer(4));
         }},
        {"JumpBy",
         [](const Args& a) -> RefPtr<eng::Action> {
             return eng::JumpBy::create(a.number(0), a.point(1), a.number(3), a.integer(4));
         }},
        {"Blink",
         [](const Args& a) -> RefPtr<eng::Action> { return eng::Blink::create(a.number(0), a.integer(1)); }},
        {"FadeTo",
         [](const Args& a) -> RefPtr<eng::Action> { return eng::FadeTo::create(a.number(0), a.byte(1)); }},
        {"FadeIn", [](const Args& a) -> RefPtr<eng::Action> { return eng::FadeIn::create(a.number(0)); }},
        {"FadeOut", [](const Args& a) -> RefPtr<eng::Action> { return eng::FadeOut::create(a.number(0)); }},
        {"TintTo",
         [](const Args& a) -> RefPtr<eng::Action> {
             return eng::TintTo::create(a.number(0), eng::Color3B{a.byte(1), a.byte(2), a.byte(3)});
         }},
        {"TintBy",
         [](const Args& a) -> RefPtr<eng::Action> {
             return eng::TintBy::create(a.number(0), a.integer(1), a.integer(2), a.integer(3));
         }},
        {"Text",
         [](const Args& a) -> RefPtr<eng::Action> {
             return ActionText::create(a.number(0), a.number(1), true, std::string(a.text(2)),
                                       std::string(a.text(3)));
         }},
        {"RepeatForever", repeatForever},
        {"Repeat", repeat},
        {"EaseIn", rateEase<C::In>},
        {"EaseOut", rateEase<C::Out>},
        {"EaseInOut", rateEase<C::InOut>},
        {"BounceIn", plainEase<C::BounceIn>},
        {"BounceOut", plainEase<C::BounceOut>},
        {"BounceInOut", plainEase<C::BounceInOut>},
        {"BackIn", plainEase<C::BackIn>},
        {"BackOut", plainEase<C::BackOut>},
        {"BackInOut", plainEase<C::BackInOut>},
        {"SineIn", plainEase<C::SineIn>},
        {"SineOut", plainEase<C::SineOut>},
        {"SineInOut", plainEase<C::SineInOut>},
        {"Bezier", bezier},
        {"Animate", animate},
        {"RemoveSelf", [](const Args&) -> RefPtr<eng::Action> { return eng::RemoveSelf::create(true); }},
        {"Show", [](const Args&) -> RefPtr<eng::Action> { return eng::Show::create(); }},
        {"Hide", [](const Args&) -> RefPtr<eng::Action> { return eng::Hide::create(); }},
    };
    return table;
}

RefPtr<eng::Action> readAction(std::string_view text, Reading& reading) {
    // The outermost call is read at depth 0, so 64 nested calls are built and a 65th gives null.
    // Marking the reading incomplete keeps a text that was cut off this way out of the prototypes.
    if (reading.depth >= kMaxNesting) {
        reading.complete = false;
        return nullptr;
    }
    std::string_view name;
    std::vector<std::string_view> args;
    if (!splitCall(text, name, args)) return nullptr;
    auto it = builders().find(name);
    if (it == builders().end()) return nullptr;
    ++reading.depth;
    // The views in `args` and the vector itself stay valid during this call, which is as long as
    // the builder needs them; builders that pass text on make a std::string of it first.
    auto action = it->second(Args(args, reading));
    --reading.depth;
    return action;
}

bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

std::string withoutSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (!isSpace(c)) out += c;
    return out;
}

// Converts the engine's pointer type to the one the loader's interface returns.
IntrusivePtr<eng::Action> held(const RefPtr<eng::Action>& action) {
    return action;
}

}  // namespace

namespace xmlLoader {

IntrusivePtr<eng::Action> load_action(std::string_view text) {
    // Spaces go before expansion so that a macro name split over lines is still found, and
    // after it so that macro texts may be written with spaces too.
    std::string final = withoutSpaces(macros::parse(withoutSpaces(text)));
    // The lookup comes after macro expansion, so the key is the expanded text: when a macro's
    // value changes, the same source text leads to another key and is read anew.
    auto& prototypes = action_text::PrototypeCache::instance();
    if (auto* prototype = prototypes.find(final)) return held(prototype->clone());

    Reading reading;
    auto action = readAction(final, reading);
    // A failed text is not remembered, so it is read again on each load and can succeed later.
    if (!action) return nullptr;
    // A random range draws when the text is read, so such texts are read on every load.
    bool drawsRandom = final.find("..") != std::string::npos;
    // The test looks for ".." anywhere in the final text, so a relative path such as "../a.png"
    // also keeps a text out of the cache; that costs a new reading but does not change the result.
    // An action that is not kept has no other owner and can be handed out without cloning.
    if (!reading.complete || drawsRandom) return held(action);
    prototypes.keep(final, action);
    // The first load also gets a clone, so the kept prototype is never given to a caller who could
    // run or change it.
    return held(action->clone());
}

IntrusivePtr<eng::Action> load_action(const pugi::xml_node& element) {
    // A missing attribute, or an empty node, reads as empty text, which has no "[" and so gives
    // null.
    return load_action(std::string_view(element.attribute("value").as_string()));
}

IntrusivePtr<eng::Action> load_action_from_file(const std::string& path) {
    pugi::xml_document doc;
    if (!eng::readXmlFile(doc, path)) return nullptr;
    // The attribute text belongs to `doc`, which lives until this call returns; the action keeps
    // no view into it, as load_action works on its own stripped copy. A document without a root
    // element gives null.
    return load_action(doc.document_element());
}

}  // namespace xmlLoader
