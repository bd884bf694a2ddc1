/*
 * Checks a registry that creates a window on first use, keeps a single instance of it, finds it by
 * type or by name, and drops it when it closes. The probe windows derive from Registered_Window
 * and carry a Form_Name, the text that the name lookups match. Their close handlers drive the
 * tests by accepting, refusing or loading another window in the middle of an unload. Frm_probe
 * keeps its counters in static members, since an unload destroys the instance, and the fixture
 * resets them before each test.
 */
#include "core/Window_Registry.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>

#include "core/Non_dependant_IsLoaded.h"
#include "core/Registered_Window.h"
#include "support/temp_home.h"

namespace {

struct Counts {
    int loads = 0;
    int closes = 0;
    bool known_during_load = false;
};

class Frm_probe : public Registered_Window<QWidget> {
  public:
    static constexpr std::string_view Form_Name = "Frm_probe";
    static inline Counts counts;
    static inline bool refuse_close = false;

    void Form_Load() {
        ++counts.loads;
        // Sampled inside the load handler: the window must already be registered at this moment,
        // so code that runs during a load can ask about its own window.
        counts.known_during_load = Non_dependant::Form_Loaded("Frm_probe");
    }

  protected:
    // The event's accepted flag decides the outcome: an ignored event makes close() return false
    // and leaves the window loaded. The count goes up either way, so refused attempts can be
    // counted too.
    void closeEvent(QCloseEvent* e) override {
        ++counts.closes;
        if (refuse_close) {
            e->ignore();
        } else {
            e->accept();
        }
    }
};

// A window whose unload loads another one, as the viewer's unload can.
class Frm_chain : public Registered_Window<QWidget> {
  public:
    static constexpr std::string_view Form_Name = "Frm_chain";

  protected:
    void closeEvent(QCloseEvent* e) override {
        // Loads the probe while this window is still closing, so the registry gains an entry in
        // the middle of an unload.
        Window_Registry::Form<Frm_probe>();
        e->accept();
    }
};

class Form_plain : public Registered_Window<QWidget> {
  public:
    static constexpr std::string_view Form_Name = "Form_plain";
};

class Window_Registry_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override {
        Temp_Home_Test::SetUp();
        // Static members survive from one test to the next in the same process, so stale counts or
        // a leftover refusal would otherwise change later results.
        Frm_probe::counts = {};
        Frm_probe::refuse_close = false;
    }
};

TEST_F(Window_Registry_Test, FirstUseLoadsOnceWithoutShowing) {
    EXPECT_EQ(Window_Registry::Find<Frm_probe>(), nullptr);
    EXPECT_EQ(Frm_probe::counts.loads, 0);

    Frm_probe& first = Window_Registry::Form<Frm_probe>();
    EXPECT_EQ(Frm_probe::counts.loads, 1);
    EXPECT_TRUE(Frm_probe::counts.known_during_load);
    EXPECT_FALSE(first.isVisible());
    EXPECT_EQ(first.objectName(), "Frm_probe");
    EXPECT_EQ(&Window_Registry::Form<Frm_probe>(), &first);
    EXPECT_EQ(Frm_probe::counts.loads, 1);
}

TEST_F(Window_Registry_Test, ShowAndHide) {
    Window_Registry::Hide<Frm_probe>();  // hiding does not load
    EXPECT_EQ(Window_Registry::Count(), 0);

    Frm_probe& w = Window_Registry::Show<Frm_probe>();
    EXPECT_TRUE(w.isVisible());
    Window_Registry::Hide<Frm_probe>();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(Non_dependant::Form_Loaded("Frm_probe"));
}

TEST_F(Window_Registry_Test, UnloadRunsTheCloseHandlerWhichMayRefuse) {
    Window_Registry::Show<Frm_probe>();
    Frm_probe::refuse_close = true;
    EXPECT_FALSE(Window_Registry::Unload<Frm_probe>());
    EXPECT_EQ(Frm_probe::counts.closes, 1);
    EXPECT_TRUE(Non_dependant::Form_Loaded("Frm_probe"));

    Frm_probe::refuse_close = false;
    // Taken before the unload, because Find gives null afterwards. QPointer turns null once the
    // object is destroyed, which makes the deletion visible without touching freed memory.
    QPointer<Frm_probe> old = Window_Registry::Find<Frm_probe>();
    EXPECT_TRUE(Window_Registry::Unload("Frm_probe"));
    EXPECT_EQ(Frm_probe::counts.closes, 2);
    EXPECT_FALSE(Non_dependant::Form_Loaded("Frm_probe"));
    EXPECT_TRUE(Window_Registry::Unload("Frm_probe"));  // not loaded: nothing to do
    // No event loop runs here, so pending deferred deletions have to be delivered by hand before
    // the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());

    Window_Registry::Form<Frm_probe>();
    EXPECT_EQ(Frm_probe::counts.loads, 2);  // a new instance, loaded afresh
}

TEST_F(Window_Registry_Test, CloseBoxUnloads) {
    Frm_probe& w = Window_Registry::Show<Frm_probe>();
    EXPECT_TRUE(w.close());
    EXPECT_EQ(Window_Registry::Find<Frm_probe>(), nullptr);

    Frm_probe::refuse_close = true;
    Frm_probe& again = Window_Registry::Show<Frm_probe>();
    EXPECT_FALSE(again.close());
    EXPECT_EQ(Window_Registry::Find<Frm_probe>(), &again);
}

TEST_F(Window_Registry_Test, IsLoadedComparesInUpperCaseFormLoadedExactly) {
    Window_Registry::Form<Frm_probe>();
    struct Case {
        const char* name;
        bool is_loaded;
        bool form_loaded;
    };
    const Case cases[] = {
        {"Frm_probe", true, true},  {"frm_probe", true, false}, {"FRM_PROBE", true, false},
        {"Frm_prob", false, false}, {"", false, false},         {"Frm_probe ", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Non_dependant::IsLoaded(c.name), c.is_loaded) << c.name;
        EXPECT_EQ(Non_dependant::Form_Loaded(c.name), c.form_loaded) << c.name;
    }
}

TEST_F(Window_Registry_Test, ExitStylePassesUnloadEveryWindowEvenOnesLoadedByAnUnload) {
    Window_Registry::Form<Form_plain>();
    Window_Registry::Form<Frm_chain>();
    EXPECT_EQ(Window_Registry::Loaded_Names(),
              (std::vector<std::string>{"Form_plain", "Frm_chain"}));

    int passes = 0;
    // The limit of 10 passes turns a registry that never empties into a failed check instead of an
    // endless loop.
    while (Window_Registry::Count() > 0 && passes < 10) {
        ++passes;
        // The first pass works through Form_plain and Frm_chain. Closing Frm_chain loads
        // Frm_probe, which is not among the names being walked, so a second pass has to unload it.
        for (const std::string& name : Window_Registry::Loaded_Names())
            Window_Registry::Unload(name);
    }
    EXPECT_EQ(Window_Registry::Count(), 0);
    EXPECT_EQ(passes, 2);  // the chain loaded Frm_probe during the first pass
    EXPECT_EQ(Frm_probe::counts.closes, 1);
}

TEST_F(Window_Registry_Test, WindowDestroyedElsewhereIsNoLongerLoaded) {
    // Destroys the window directly, with no close event and no Unload call; the registry must
    // still notice.
    delete &Window_Registry::Form<Form_plain>();
    EXPECT_FALSE(Non_dependant::IsLoaded("Form_plain"));
    EXPECT_EQ(Window_Registry::Count(), 0);
}

TEST_F(Window_Registry_Test, LastUnloadedWindowTellsTheProgramToEnd) {
    int ends = 0;
    Window_Registry::On_Last_Unloaded([&] { ++ends; });
    Window_Registry::Form<Frm_probe>();
    Window_Registry::Show<Form_plain>().hide();  // hidden windows still count
    EXPECT_TRUE(Window_Registry::Unload("Frm_probe"));
    EXPECT_EQ(ends, 0);
    Window_Registry::Find<Form_plain>()->close();  // its close box
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(Window_Registry::Unload("Form_plain"));  // nothing left: no second end
    EXPECT_EQ(ends, 1);
    // The callback holds a reference to the local variable ends, so it must be removed before this
    // test returns.
    Window_Registry::On_Last_Unloaded({});
}

}  // namespace
