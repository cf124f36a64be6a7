#pragma once
// A node whose children are drawn through a clipping content node.
//
// While `redirectChildren` is on, every child added goes into `content`, and the node's
// list of children is content's; `addChildNotScissor` puts a child on the node itself,
// outside the clipping (frames, scroll indicators). Clipping to `scissorArea` (in the
// node's space) happens only while `scissorEnabled` is on; nested clips intersect, so a
// clip outside the one around it shows nothing. Colour and opacity cascade into both.
#include <string_view>
#include <vector>

#include "engine/clip_node.h"
#include "engine/node.h"

template <class Base>
class Scissor : public Base {
public:
    Scissor() {
        content = eng::ClipNode::create();
        content->setClippingEnabled(false);
        content->setCascadeColorEnabled(true);
        content->setCascadeOpacityEnabled(true);
        Base::attachChild(content.get(), 0);
    }

    eng::Node* getContent() const { return content.get(); }
    void setScissorRect(const eng::Rect& area) {
        scissorArea = area;
        content->setClipRect(area);
    }
    const eng::Rect& getScissorRect() const { return scissorArea; }
    void setScissorEnabled(bool on) {
        scissorEnabled = on;
        content->setClippingEnabled(on);
    }
    bool isScissorEnabled() const { return scissorEnabled; }
    void setRedirectChildren(bool on) { redirectChildren = on; }
    bool isRedirectChildren() const { return redirectChildren; }

    void addChildNotScissor(eng::Node* child, int localZ = 0) { Base::attachChild(child, localZ); }

    void attachChild(eng::Node* child, int localZ) override {
        if (redirectChildren && child != content.get())
            content->addChild(child, localZ);
        else
            Base::attachChild(child, localZ);
    }
    const std::vector<eng::RefPtr<eng::Node>>& getChildren() const override { return content->getChildren(); }
    size_t getChildrenCount() const override { return content->getChildrenCount(); }
    eng::Node* getChildByName(std::string_view name) const override {
        if (eng::Node* found = content->getChildByName(name)) return found;
        return ownChildByName(name);
    }
    eng::Node* getChildByTag(int tag) const override {
        if (eng::Node* found = content->getChildByTag(tag)) return found;
        for (const auto& child : this->children_)
            if (child->getTag() == tag && child.get() != content.get()) return child.get();
        return nullptr;
    }
    void removeChild(eng::Node* child, bool cleanup = true) override {
        if (child && child->getParent() == content.get())
            content->removeChild(child, cleanup);
        else if (child != content.get())
            Base::removeChild(child, cleanup);
    }
    void removeAllChildren(bool cleanup = true) override { content->removeAllChildren(cleanup); }

    // The node's own children (the content node and what was added outside the clipping)
    // enter and leave with it; the base walks only the redirected list.
    void onEnter() override {
        Base::onEnter();
        std::vector<eng::RefPtr<eng::Node>> own = this->children_;
        for (auto& child : own) child->onEnter();
    }
    void onExit() override {
        std::vector<eng::RefPtr<eng::Node>> own = this->children_;
        Base::onExit();
        for (auto& child : own) child->onExit();
    }
    void updateDisplayedOpacity(uint8_t parentOpacity) override {
        Base::updateDisplayedOpacity(parentOpacity);
        uint8_t mine = this->isCascadeOpacityEnabled() ? this->getDisplayedOpacity() : 255;
        for (auto& child : this->children_) child->updateDisplayedOpacity(mine);
    }
    void updateDisplayedColor(const eng::Color3B& parentColor) override {
        Base::updateDisplayedColor(parentColor);
        eng::Color3B mine = this->isCascadeColorEnabled() ? this->getDisplayedColor() : eng::Color3B::white();
        for (auto& child : this->children_) child->updateDisplayedColor(mine);
    }

protected:
    eng::Node* ownChildByName(std::string_view name) const {
        for (const auto& child : this->children_)
            if (child->getName() == name && child.get() != content.get()) return child.get();
        return nullptr;
    }

    eng::RefPtr<eng::ClipNode> content;
    eng::Rect scissorArea;
    bool scissorEnabled = false;
    bool redirectChildren = true;
};
