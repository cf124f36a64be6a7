#pragma once
// A widget ("rouleteactivator") that opens the prize wheel by itself once the player holds
// enough tickets for a spin, on the frame after it is shown. Never in the developer test
// mode.
#include "engine/node.h"
#include "markup/intrusive_ptr.h"
#include "markup/node_ext.h"

class RouleteActivatorNode : public eng::Node, public NodeExt {
public:
    static constexpr const char* kFactoryName = "rouleteactivator";

    static IntrusivePtr<RouleteActivatorNode> create() { return createAndInit<RouleteActivatorNode>(); }
    bool init() override { return NodeExt::init(); }
    ~RouleteActivatorNode() override;
    void onEnter() override;
    void onExit() override;
    void onChangeTicketsCount(int tickets);
    bool isOpenPending() const { return openPending_; }

private:
    void unsubscribe();

    bool openPending_ = false;
    bool subscribed_ = false;
};
