#pragma once
// A running scene, small images written on the fly, and an event that writes to a shared
// record, for the tests of buttons, lists and scrolling.
#include <stb_image_write.h>

#include <string>
#include <vector>

#include "engine/director.h"
#include "markup/image_manager.h"
#include "tests/markup/xml_loader_fixture.h"

// An event that appends its "note" to the fixture's record when it runs.
class NoteEvent : public EventBase {
public:
    static eng::RefPtr<NoteEvent> create() { return eng::make<NoteEvent>(); }
    void setParam(const std::string& name, const std::string& value) override {
        if (name == "note") note = value;
    }
    void execute(NodeExt*) override { record().push_back(note); }
    static std::vector<std::string>& record() {
        static std::vector<std::string> lines;
        return lines;
    }
    std::string note;
};

class MenusTest : public LoaderTest {
protected:
    void SetUp() override {
        LoaderTest::SetUp();
        Factory::shared().book<NoteEvent>("note");
        NoteEvent::record().clear();
        scene = eng::Scene::create();
        director().runWithScene(scene);
        director().step(0);
    }
    void TearDown() override {
        scene.reset();
        LoaderTest::TearDown();
    }
    eng::Director& director() { return eng::Director::instance(); }
    eng::EventDispatcher& events() { return director().eventDispatcher(); }
    void steps(int n, float dt) {
        for (int i = 0; i < n; ++i) director().step(dt);
    }
    // A white PNG of that size in the test's content folder; answers its name.
    std::string image(const std::string& name, int w, int h) {
        std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4, 255);
        std::string path = (root / name).string();
        stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4);
        return name;
    }
    template <class T>
    IntrusivePtr<T> loadText(const std::string& text) {
        pugi::xml_document doc;
        doc.load_string(text.c_str());
        IntrusivePtr<eng::Node> node = xmlLoader::load_node(doc.document_element());
        return IntrusivePtr<T>(dynamic_cast<T*>(node.get()));
    }

    eng::RefPtr<eng::Scene> scene;
};
