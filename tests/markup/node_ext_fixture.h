/*
 * Gives tests of extended nodes a way to load them from text or from a file, to put them in a
 * running scene and to see which events ran. SetUp registers ListNoteEvent under the tag "note",
 * so a <note id="x"/> in any loaded event list appends its id to one shared list, which the tests
 * read through notes().
 */
#pragma once
// Node extensions under test: a content folder, a fresh engine, a running scene, and an
// event that writes down its "id" when it runs.
#include <string>
#include <vector>

#include "engine/director.h"
#include "markup/layer_ext.h"
#include "markup/smart_scene.h"
#include "tests/markup/xml_loader_fixture.h"

class ListNoteEvent : public EventBase {
public:
    static eng::RefPtr<ListNoteEvent> create() { return eng::make<ListNoteEvent>(); }
    void setParam(const std::string& name, const std::string& value) override {
        if (name == "id")
            id = value;
        else
            EventBase::setParam(name, value);
    }
    // A missing target is written into the note itself, so a comparison of ids also fails when the
    // event could not find its node.
    void execute(NodeExt* owner) override {
        eng::Node* target = getTarget(owner);
        notes.push_back(id + (target ? "" : "(no target)"));
    }
    std::string id;
    // Static because the loader creates the events and a test has no pointer to them. SetUp clears
    // it, as it would otherwise carry over between tests.
    static inline std::vector<std::string> notes;
};

class NodeExtTest : public LoaderTest {
protected:
    void SetUp() override {
        LoaderTest::SetUp();
        Factory::shared().book<ListNoteEvent>("note");
        ListNoteEvent::notes.clear();
    }

    template <class T = eng::Node>
    IntrusivePtr<T> loadText(const std::string& text) {
        pugi::xml_document doc;
        doc.load_string(text.c_str());
        IntrusivePtr<eng::Node> node = xmlLoader::load_node(doc.document_element());
        // The result is null when the root is not a T, so callers check it before use. The local
        // node keeps the object alive until the returned pointer holds its own reference.
        return IntrusivePtr<T>(dynamic_cast<T*>(node.get()));
    }
    template <class T = eng::Node>
    IntrusivePtr<T> loadFile(const std::string& name, const std::string& text) {
        write(name, text);
        IntrusivePtr<eng::Node> node = xmlLoader::load_node(name);
        return IntrusivePtr<T>(dynamic_cast<T*>(node.get()));
    }

    // A running SmartScene with `main` as its main layer.
    IntrusivePtr<SmartScene> runScene(eng::Layer* main) {
        auto scene = SmartScene::create(main);
        director().runWithScene(scene);
        // A step of zero seconds lets the director take up the scene without moving any animation
        // forward.
        step();
        return scene;
    }
    static eng::Director& director() { return eng::Director::instance(); }
    static void step(float dt = 0, int frames = 1) {
        for (int i = 0; i < frames; ++i) director().step(dt);
    }
    static void back() { director().eventDispatcher().injectKey(eng::KeyCode::Back); }
    static const std::vector<std::string>& notes() { return ListNoteEvent::notes; }
};
