// Scene files: references resolved in any order, templates with overrides, and a table of bad files that are
// each rejected with one error naming the place, leaving the running scene untouched.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/SceneLoader.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// A record nested in a component's setting. The default of 10 differs from the crate template's 7
// and from the 50 and 99 the files set, so a test can tell where a value came from.
struct Stats {
    int maxHealth = 10;
    std::vector<float> weights;
};

// Calm is 0 and Angry is 1, which the bad-file table relies on when it writes moods as numbers.
enum class Mood { Calm, Angry };

// A reference held inside a list of records.
struct Link {
    Ref<Transform> to;
    float weight = 1;
    int unregistered = 0;  // not a setting: a copy starts with the default
};

// One component with a setting of each kind the tests read: numbers, text, an enumeration, a
// vector, a record, references to objects, transforms, components and templates, a list of records
// and an event. Fire and Add leave a trace in fired and count, so a test can see which object an
// event reached.
class Holder : public Component {
public:
    int count = 0;
    float speed = 1.0f;
    std::string label;
    Mood mood = Mood::Calm;
    Vector3 offset;
    Stats stats;
    Ref<GameObject> target;
    Ref<Transform> anchor;
    Ref<Holder> peer;
    Ref<GameObject> prefab;
    std::vector<Link> links;
    float radius = 0;  // never negative
    SceneEvent onFire;
    // Not registered as a setting, so it counts only calls of Fire and is never filled from a
    // file.
    int fired = 0;
    void Fire() { ++fired; }
    void Add(int n) { count += n; }
};

BW_RECORD(Stats, "TestStats") {
    t.Setting("maxHealth", &Stats::maxHealth);
    t.Setting("weights", &Stats::weights);
}
// The table decides what a copy carries. The field left out here keeps its default in the copy,
// and CopyRemapsReferencesOfEveryKindIntoTheCopy checks that.
BW_RECORD(Link, "TestLink") {
    t.Setting("to", &Link::to);
    t.Setting("weight", &Link::weight);
}
BW_ENUM(Mood, "TestMood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
BW_COMPONENT(Holder, "Holder") {
    t.Setting("count", &Holder::count);
    t.Setting("speed", &Holder::speed);
    t.Setting("label", &Holder::label);
    t.Setting("mood", &Holder::mood);
    t.Setting("offset", &Holder::offset);
    t.Setting("stats", &Holder::stats);
    t.Setting("target", &Holder::target);
    t.Setting("anchor", &Holder::anchor);
    t.Setting("peer", &Holder::peer);
    t.Setting("prefab", &Holder::prefab);
    t.Setting("links", &Holder::links);
    // The check guards values written through the setting. Code that assigns the field directly
    // passes it by, and the bad value is refused only when a copy writes it.
    t.Setting("radius", &Holder::radius, &checks::NonNegative);
    t.Setting("onFire", &Holder::onFire);
    // An event can bind only to a method named in the table; any other name, such as Jump, makes
    // the file fail to load.
    t.Method("Fire", &Holder::Fire);
    t.Method("Add", &Holder::Add);
}

class SceneFileTest : public ::testing::Test {
protected:
    // The switch belongs to Log as a whole and not to this world, so the destructor must put it
    // back for the tests that follow. LogCapture still sees messages while printing is off.
    SceneFileTest() { Log::SetPrinting(false); }
    ~SceneFileTest() override { Log::SetPrinting(true); }
    // The options are built by a lambda called on the spot, because the world needs its content
    // folder at construction: template names such as %crate are looked up there. As a member, the
    // world is built before the constructor turns printing off and destroyed after the destructor
    // turns it on again.
    TestWorld w{0.02f, [] {
                    WorldOptions o;
                    o.contentFolders = {testing_support::FixturePath("engine/content")};
                    return o;
                }()};
};

TEST_F(SceneFileTest, ReadsEverySettingKindAndResolvesForwardReferences) {
    // Object a refers to b before b appears in the file, so references can be resolved only once
    // all objects exist. "#b" means the object, or its transform where the setting is a
    // Ref<Transform>; "#b/Holder" means a component on it; "%crate" means a template.
    w.Load(R"({"objects":[
      {"id":"a","components":[{"type":"Holder","count":3,"speed":2.5,"label":"hi","mood":"Angry",
        "offset":[1,2,3],"stats":{"maxHealth":50,"weights":[0.5,1.5]},
        "target":"#b","anchor":"#b","peer":"#b/Holder","prefab":"%crate",
        "onFire":[{"target":"#b/Holder","method":"Add","arg":4},{"target":"#b","method":"SetActive","arg":false}]}]},
      {"id":"b","parent":"a","transform":{"position":[0,1,0],"rotation":[0,90,0]},
        "components":[{"type":"Holder"}]}]})");
    auto* a = w.Find<Holder>("a");
    auto* b = w.Find<Holder>("b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->count, 3);
    EXPECT_FLOAT_EQ(a->speed, 2.5f);
    EXPECT_EQ(a->mood, Mood::Angry);
    EXPECT_EQ(a->offset, Vector3(1, 2, 3));
    EXPECT_EQ(a->stats.maxHealth, 50);
    EXPECT_EQ(a->stats.weights.size(), 2u);
    EXPECT_EQ(a->target.get(), w.Find("b"));
    EXPECT_EQ(a->anchor.get(), &w.Find("b")->transform());
    EXPECT_EQ(a->peer.get(), b);
    ASSERT_TRUE(a->prefab);
    // The reference leads to the template itself, whose own name is Crate, and not to an instance
    // placed in the scene.
    EXPECT_EQ(a->prefab->name(), "Crate");
    EXPECT_EQ(&w.Find("b")->transform().parent()->gameObject(), w.Find("a"));
    EXPECT_NEAR(w.Find("b")->transform().eulerAngles().y, 90.0f, 1e-3f);
    // The event holds two calls, made on different kinds of target: Add(4) on b's component takes
    // its count from 0 to 4, and SetActive(false) goes to the object b.
    a->onFire.Invoke();
    EXPECT_EQ(b->count, 4);
    EXPECT_FALSE(w.Find("b")->activeSelf());
}

TEST_F(SceneFileTest, TemplateCopiesWithOverridesAndInstancesAreIndependent) {
    // An override key is a path: the component's type, then the setting, then the field inside the
    // record. Here only c1 overrides, while c2 takes the template as it is.
    w.Load(R"({"objects":[
      {"id":"c1","template":"%crate","transform":{"position":[5,0,0]},"set":{"Holder.stats.maxHealth":99}},
      {"id":"c2","template":"%crate"}]})");
    auto* c1 = w.Find<Holder>("c1");
    auto* c2 = w.Find<Holder>("c2");
    ASSERT_TRUE(c1 && c2);
    EXPECT_EQ(c1->stats.maxHealth, 99);
    // c2 comes after c1 in the file, so an override written into the shared template instead of
    // into c1's copy would show up here as 99.
    EXPECT_EQ(c2->stats.maxHealth, 7);
    EXPECT_EQ(w.Find("c1")->transform().position(), Vector3(5, 0, 0));
    // The template's internal reference (root -> its lid) points at each copy's own lid.
    ASSERT_TRUE(c1->target && c2->target);
    EXPECT_NE(c1->target.get(), c2->target.get());
    // Two different lids could still be attached to the wrong copies, so the test climbs from the
    // lid to its root and expects c1 there.
    EXPECT_EQ(&c1->target->transform().root().gameObject(), w.Find("c1"));
}

// One row of the table. The name becomes part of the test's name, so it must be unique and hold
// only letters, digits and underscores. The error is a piece of the expected message, not the
// whole of it.
struct BadFile {
    const char* name;
    const char* json;
    const char* error;
};

class SceneFileErrors : public SceneFileTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(SceneFileErrors, RejectedWithOneErrorAndNothingLoaded) {
    // This scene is the one that has to survive: each bad file is loaded over it, and its name,
    // its object and the number of live objects are compared afterwards.
    w.Load(R"({"objects":[{"id":"keep","components":[{"type":"Holder","count":1}]}]})", "Before");
    w->assets().LoadTemplate("crate");  // templates are cached for the run, so load it before counting
    std::size_t liveBefore = ObjectTable::LiveCount();
    try {
        w->LoadSceneFromText("bad.json", GetParam().json);
        // FAIL records the failure and returns from the test, so a file that loads without an
        // error does not go on to the checks below.
        FAIL() << "expected a LoadError";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().error), std::string::npos) << e.what();
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the message begins with the name of the source.
        EXPECT_EQ(std::string(e.what()).rfind("bad.json", 0), 0u) << e.what();
    }
    EXPECT_EQ(w->ActiveSceneName(), "Before");
    ASSERT_TRUE(w.Find<Holder>("keep"));
    // Counted before the next Step, so objects built before the error was found must be gone at
    // once and not merely marked for the end of the frame.
    EXPECT_EQ(ObjectTable::LiveCount(), liveBefore);
    // A further frame gives anything the failed load left behind a chance to run and show itself.
    w.Step();
}

// Several numbers are picked to catch a range check made after narrowing. 4294967296 is 2 to the
// 32nd and would be cut to 0, a valid count or layer; 4294967297 would be cut to 1, which is
// Angry. 1e300 and 1e308 fit a double but not a float, whose largest value is about 3.4e38, while
// 1e999999 fits neither and already fails as JSON. In ZeroScaleBody the zero is on the parent, so
// the check must look at the scale x inherits, not only at its own.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneFileErrors,
    ::testing::Values(
        BadFile{"BadJson", R"({"objects": [)", "bad JSON"},
        BadFile{"NoObjects", R"({"things": []})", "unknown key 'things'"},
        BadFile{"UnknownType", R"({"objects":[{"id":"x","components":[{"type":"Nope"}]}]})",
                "object 'x', component 'Nope': unknown component type"},
        BadFile{"UnknownSetting", R"({"objects":[{"id":"x","components":[{"type":"Holder","cuont":1}]}]})",
                "object 'x', component 'Holder', setting 'cuont': unknown setting"},
        BadFile{"WrongValueType", R"({"objects":[{"id":"x","components":[{"type":"Holder","speed":"fast"}]}]})",
                "object 'x', component 'Holder', setting 'speed': expected a number"},
        BadFile{"IntegerOutOfRange", R"({"objects":[{"id":"x","components":[{"type":"Holder","count":4294967296}]}]})",
                "setting 'count': expected an integer in range"},
        BadFile{"NumberTooLarge", R"({"objects":[{"id":"x","components":[{"type":"Holder","speed":1e999999}]}]})",
                "bad JSON"},
        BadFile{"WrongNestedType",
                R"({"objects":[{"id":"x","components":[{"type":"Holder","stats":{"maxHealth":true}}]}]})",
                "setting 'stats': maxHealth: expected an integer"},
        BadFile{"BadEnum", R"({"objects":[{"id":"x","components":[{"type":"Holder","mood":"Sleepy"}]}]})",
                "setting 'mood': expected an enumeration name"},
        BadFile{"DanglingReference", R"({"objects":[{"id":"x","components":[{"type":"Holder","target":"#ghost"}]}]})",
                "dangling reference '#ghost'"},
        BadFile{"WrongComponentReference",
                R"({"objects":[{"id":"x","components":[{"type":"Holder","peer":"#y"}]},{"id":"y"}]})",
                "is not a Holder"},
        BadFile{"UnknownEventMethod",
                R"({"objects":[{"id":"x","components":[{"type":"Holder","onFire":[{"target":"#x/Holder","method":"Jump"}]}]}]})",
                "no bindable method 'Jump'"},
        BadFile{"DuplicateId", R"({"objects":[{"id":"x"},{"id":"x"}]})", "object 'x': duplicate id"},
        BadFile{"MissingParent", R"({"objects":[{"id":"x","parent":"nobody"}]})", "parent 'nobody' does not exist"},
        BadFile{"ParentCycle", R"({"objects":[{"id":"x","parent":"y"},{"id":"y","parent":"x"}]})", "cycle"},
        BadFile{"BadLayer", R"({"objects":[{"id":"x","layer":40}]})", "layer"},
        BadFile{"BadTransform", R"({"objects":[{"id":"x","transform":{"position":[1,2]}}]})", "transform.position"},
        BadFile{"MissingTemplate", R"({"objects":[{"id":"x","template":"%nothing/here"}]})", "no template"},
        BadFile{"SelfIncludingTemplate", R"({"objects":[{"id":"x","template":"%loop"}]})", "contains itself"},
        BadFile{"TemplateOverrideWrongType", R"({"objects":[{"id":"x","template":"%crate","set":{"Holder.label":3}}]})",
                "setting 'label': expected a string"},
        BadFile{"ClimbingName", R"({"objects":[{"id":"x","template":"%../../etc/passwd"}]})", "no template"},
        // Handle tokens belong to copying inside the engine, never to files.
        BadFile{"HandleToken", R"({"objects":[{"id":"x","components":[{"type":"Holder","target":"$1:1"}]}]})",
                "setting 'target': a reference must start with # or %"},
        BadFile{"MalformedHandleToken", R"({"objects":[{"id":"x","components":[{"type":"Holder","target":"$zz:1"}]}]})",
                "setting 'target': a reference must start with # or %"},
        BadFile{"EnumValueOutOfRange", R"({"objects":[{"id":"x","components":[{"type":"Holder","mood":7}]}]})",
                "setting 'mood': expected a value of the enumeration, got 7"},
        BadFile{"EnumValueBeyondItsType", R"({"objects":[{"id":"x","components":[{"type":"Holder","mood":4294967297}]}]})",
                "setting 'mood': expected a value of the enumeration"},
        BadFile{"LayerBeyondInt", R"({"objects":[{"id":"x","layer":4294967296}]})", "\"layer\" must be an integer 0-31"},
        BadFile{"PositionBeyondFloat", R"({"objects":[{"id":"x","transform":{"position":[1e308,0,0]}}]})",
                "transform.position"},
        BadFile{"RotationBeyondFloat", R"({"objects":[{"id":"x","transform":{"rotation":[0,1e300,0]}}]})",
                "transform.rotation"},
        BadFile{"FloatSettingBeyondFloat", R"({"objects":[{"id":"x","components":[{"type":"Holder","speed":-1e300}]}]})",
                "setting 'speed': expected a number in range"},
        BadFile{"DuplicateKey", R"({"objects":[{"id":"x","components":[{"type":"Holder","count":1,"count":2}]}]})",
                "bad JSON: duplicate key \"count\""},
        BadFile{"NestedTooDeep",
                R"({"objects":[{"id":"x","components":[{"type":"Holder","label":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}]}]})",
                "bad JSON: nesting deeper than 64 levels"},
        BadFile{"WrongValueDescribedShortly",
                R"({"objects":[{"id":"x","components":[{"type":"Holder","label":[[1,2],[3]]}]}]})",
                "setting 'label': expected a string, got a list of 2 items"},
        // Physics settings that no body or shape can have.
        BadFile{"NegativeBoxSize", R"({"objects":[{"id":"x","components":[{"type":"BoxCollider","size":[1,-2,1]}]}]})",
                "component 'BoxCollider', setting 'size': must not have a negative axis"},
        BadFile{"NegativeRadius", R"({"objects":[{"id":"x","components":[{"type":"SphereCollider","radius":-0.5}]}]})",
                "component 'SphereCollider', setting 'radius': must not be negative"},
        BadFile{"NegativeMass", R"({"objects":[{"id":"x","components":[{"type":"Rigidbody","mass":-1}]}]})",
                "component 'Rigidbody', setting 'mass': must be greater than 0"},
        BadFile{"ZeroScaleBody",
                R"({"objects":[{"id":"p","transform":{"scale":[1,0,1]}},{"id":"x","parent":"p","components":[{"type":"Rigidbody"}]}]})",
                "object 'x', component 'Rigidbody': transform.scale must not be 0"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return info.param.name; });

TEST_F(SceneFileTest, DeeplyNestedFileIsRefusedWithoutCrashing) {
    // A file nested deep enough to overflow the stack of anything that walks it recursively.
    const int depth = 50000;
    // The label holds 50,000 opening brackets and as many closing ones, so the text is well formed
    // and only its depth is at fault.
    std::string text = R"({"objects":[{"id":"a","components":[{"type":"Holder","label":)" + std::string(depth, '[') +
                       std::string(depth, ']') + "}]}]}";
    try {
        w->LoadSceneFromText("deep.json", text);
        FAIL() << "expected a LoadError";
    } catch (const LoadError& e) {
        // A list is also the wrong type for a label, but the depth must be reported: the refusal
        // has to come while the text is being parsed, before anything walks the nested value to
        // check its type.
        EXPECT_NE(std::string(e.what()).find("deep.json: bad JSON: nesting deeper than"), std::string::npos) << e.what();
    }
}

TEST_F(SceneFileTest, FlagSettingsTakeAnyCombinationOfTheirBits) {
    // 18 is 16 + 2, two flags at once. The value matches no single flag, so it loads only because
    // the check looks at the bits one by one.
    w.Load(R"({"objects":[{"id":"x","components":[{"type":"Rigidbody","constraints":18}]}]})");
    // 1024 is a single bit, 2 to the 10th, that none of the flags uses.
    EXPECT_THROW(w->LoadSceneFromText("bad.json", R"({"objects":[{"id":"x","components":[{"type":"Rigidbody","constraints":1024}]}]})"),
                 LoadError);
}

TEST_F(SceneFileTest, PersistentObjectSurvivesSceneLoad) {
    w.Load(R"({"objects":[{"id":"keeper","components":[{"type":"Holder","count":5}]},{"id":"gone"}]})");
    w->DontDestroyOnLoad(*w.Find("keeper"));
    // A Ref turns false once its object is destroyed, so it can be asked after the load, when a
    // plain pointer would no longer be valid to use.
    Ref<GameObject> gone(w.Find("gone"));
    // The load is asked for here, and its result is looked at after the next Step.
    w->LoadScene(testing_support::FixturePath("engine/one_probe_free.json"));
    w.Step();
    EXPECT_FALSE(gone);
    ASSERT_TRUE(w.Find<Holder>("keeper"));
    EXPECT_EQ(w.Find<Holder>("keeper")->count, 5);
    // A scene loaded from a path takes the file's name without its folder and extension.
    EXPECT_EQ(w->ActiveSceneName(), "one_probe_free");
}

TEST_F(SceneFileTest, BackgroundLoadReportsProgressThenSwaps) {
    w.Load(R"({"objects":[{"id":"old"}]})", "Old");
    auto op = w->LoadSceneAsync(testing_support::FixturePath("engine/one_probe_free.json"));
    std::vector<float> progress;
    // Progress is noted after each frame, so the last entry belongs to the frame in which the load
    // finished and must be 1. A load that never finishes fails the test at the tenth entry instead
    // of looping for ever.
    while (!op->isDone()) {
        w.Step();
        progress.push_back(op->progress());
        ASSERT_LT(progress.size(), 10u);
    }
    EXPECT_FALSE(op->failed());
    // Neighbours may be equal: progress may stand still for a frame but must not go back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // More than one entry proves the load was really spread over frames.
    EXPECT_GT(progress.size(), 1u);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(w->ActiveSceneName(), "one_probe_free");
    EXPECT_EQ(w.Find("old"), nullptr);
}

// A load over frames takes the same steps as a load at once: each bad source fails both ways with the same
// error, and the running scene stays.
TEST_F(SceneFileTest, LoadsOverFramesFailAsLoadsAtOnceDo) {
    // The sources fail at different points: a scene name that cannot be found, a path to a file
    // that does not exist, and a file that can be read but holds a bad setting.
    const std::string sources[] = {"DoesNotExist", testing_support::FixturePath("engine/missing.json"),
                                   testing_support::FixturePath("engine/bad_setting.json")};
    for (const std::string& source : sources) {
        w.Load(R"({"objects":[{"id":"old"}]})", "Old");
        std::string atOnce;
        try {
            // Loading at once throws to the caller. The text is kept as the measure for the load
            // over frames.
            w->LoadSceneNow(source);
        } catch (const LoadError& e) {
            atOnce = e.what();
        }
        EXPECT_FALSE(atOnce.empty()) << source;
        // Created after the load at once, so that what it holds comes from the load over frames
        // alone.
        LogCapture log;
        auto op = w->LoadSceneAsync(source);
        for (int frame = 0; frame < 5 && !op->isDone(); ++frame) w.Step();
        EXPECT_TRUE(op->isDone() && op->failed()) << source;
        // A load over frames has no caller to throw to when it fails, so the same text must turn
        // up in the log.
        EXPECT_TRUE(log.Contains(LogLevel::Error, atOnce)) << source << ": " << atOnce;
        EXPECT_EQ(w->ActiveSceneName(), "Old") << source;
        EXPECT_TRUE(w.Find("old")) << source;
    }
}

TEST_F(SceneFileTest, FailedLoadByNameKeepsSceneAndLogs) {
    w.Load(R"({"objects":[{"id":"old"}]})", "Old");
    LogCapture log;
    // Unlike LoadSceneNow, a load by name does not throw at the call; the failure appears in the
    // log by the end of the next Step, and the game goes on in the old scene.
    w->LoadScene("DoesNotExist");
    w.Step();
    EXPECT_EQ(w->ActiveSceneName(), "Old");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed to load scene 'DoesNotExist'"));
}

TEST_F(SceneFileTest, ReflectionSetsNestedPathsAndCallsMethods) {
    w.Load(R"({"objects":[{"id":"x","components":[{"type":"Holder","stats":{"weights":[1,2,3]}}]}]})");
    auto* h = w.Find<Holder>("x");
    WorldReadContext ctx(w.world());
    // A path may go through a record and then into a list by index: weights is [1, 2, 3], and
    // index 1 turns from 2 to 9.
    Reflect::Set(*h, "stats.weights.1", 9.0, ctx);
    EXPECT_FLOAT_EQ(h->stats.weights[1], 9.0f);
    EXPECT_EQ(Reflect::Get(*h, "stats.weights.1").get<float>(), 9.0f);
    Reflect::Call(*h, "Add", 2, ctx);
    EXPECT_EQ(h->count, 2);
    // An enumeration is read back by its name, not its number.
    EXPECT_EQ(Reflect::Get(*h, "mood"), "Calm");
    EXPECT_THROW(Reflect::Call(*h, "Add", nullptr, ctx), SettingError);
    // The list has three items. Writing past its end is refused; the list does not grow to fit.
    EXPECT_THROW(Reflect::Set(*h, "stats.weights.7", 1.0, ctx), SettingError);
}

}  // namespace

namespace {

// Not registered: a copy of an object holding one cannot be made.
class UnregisteredPart : public Component {};

TEST_F(SceneFileTest, FailedInstantiateLeavesNothingBehind) {
    w.Load(R"({"objects":[{"id":"keep","tag":"Crate","components":[{"type":"Holder"}]}]})");
    // The original is a root and a child, each with the Crate tag and a Holder. The part that
    // cannot be copied is added last, on the child, so a copy that works through them in order has
    // already made objects, components and tag entries that it must take back.
    GameObject* original = w.Create("original");
    original->tag = "Crate";
    original->AddComponent<Holder>();
    GameObject* child = w.Create("child", &original->transform());
    child->tag = "Crate";
    child->AddComponent<Holder>();
    child->AddComponent<UnregisteredPart>();
    // Three counts, because a leftover could stay in any of three places: the table of live
    // objects, the search by type and the search by tag.
    const std::size_t liveBefore = ObjectTable::LiveCount();
    const std::size_t holdersBefore = w->FindObjectsOfType<Holder>().size();
    const std::size_t cratesBefore = w->FindGameObjectsWithTag("Crate").size();
    EXPECT_THROW(w->Instantiate(*original), EngineError);
    EXPECT_EQ(ObjectTable::LiveCount(), liveBefore);
    EXPECT_EQ(w->FindObjectsOfType<Holder>().size(), holdersBefore);
    EXPECT_EQ(w->FindGameObjectsWithTag("Crate").size(), cratesBefore);
    w.Step();
}

// A copy carries every setting; each reference into the copied hierarchy (plain, inside a list of records, an
// event's target) points at the copy's own object, and each one out of it at the same object as the original's.
TEST_F(SceneFileTest, CopyRemapsReferencesOfEveryKindIntoTheCopy) {
    // Both a and b lie inside the hierarchy to be copied and out lies beside it, so each kind of
    // reference can be tried pointing inward and outward. The last link points at a, the root of
    // the copy itself.
    w.Load(R"({"objects":[
      {"id":"a","components":[{"type":"Holder","count":3,"label":"hi","mood":"Angry","offset":[1,2,3],
        "stats":{"maxHealth":50,"weights":[0.5,1.5]},"radius":2,
        "target":"#b","anchor":"#out","peer":"#b/Holder","prefab":"%crate",
        "links":[{"to":"#b","weight":2},{"to":"#out","weight":3},{"to":"#a"}],
        "onFire":[{"target":"#b/Holder","method":"Add","arg":4},{"target":"#out/Holder","method":"Fire"}]}]},
      {"id":"b","parent":"a","components":[{"type":"Holder"}]},
      {"id":"out","components":[{"type":"Holder"}]}]})");
    auto* a = w.Find<Holder>("a");
    // Set in code to something other than the default, so that a copy of the whole struct could be
    // told from a copy of its settings.
    a->links[0].unregistered = 9;
    GameObject* copy = w->Instantiate(a->gameObject());
    auto* ca = copy->GetComponent<Holder>();
    // The copied child is reached through the hierarchy, because looking up the id b still gives
    // the original.
    GameObject& cb = copy->transform().GetChild(0).gameObject();
    GameObject* out = w.Find("out");
    EXPECT_EQ(ca->count, 3);
    EXPECT_EQ(ca->label, "hi");
    EXPECT_EQ(ca->mood, Mood::Angry);
    EXPECT_EQ(ca->offset, Vector3(1, 2, 3));
    EXPECT_EQ(ca->stats.maxHealth, 50);
    EXPECT_EQ(ca->stats.weights, (std::vector<float>{0.5f, 1.5f}));
    EXPECT_EQ(ca->prefab.get(), a->prefab.get()) << "a template is shared, not copied";

    // All targets are compared as Object pointers, so one table can hold objects, transforms and
    // components. Identity is what matters here: an equal-looking object on the wrong side would
    // be an error.
    struct Case {
        const char* label;
        Object* got;
        Object* expected;
    };
    ASSERT_EQ(ca->links.size(), 3u);
    const Case cases[] = {
        {"object inside", ca->target.get(), &cb},
        {"transform outside", ca->anchor.get(), &out->transform()},
        {"component inside", ca->peer.get(), cb.GetComponent<Holder>()},
        {"list item inside", ca->links[0].to.get(), &cb.transform()},
        {"list item outside", ca->links[1].to.get(), &out->transform()},
        {"list item at the copied root", ca->links[2].to.get(), &copy->transform()},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.label;
    // The plain field beside a remapped reference must come along too: 3 was set in the file,
    // while the default is 1.
    EXPECT_FLOAT_EQ(ca->links[1].weight, 3.0f);
    EXPECT_EQ(ca->links[0].unregistered, 0) << "only settings are copied";

    ca->onFire.Invoke();
    EXPECT_EQ(cb.GetComponent<Holder>()->count, 4) << "the copy's event calls the copy's child, with its argument";
    // Had the copy's event kept its old target, the original b would hold the 4 instead.
    EXPECT_EQ(w.Find<Holder>("b")->count, 0);
    // The second call's target lies outside the copied hierarchy, so both events share it, and
    // only the copy's event has been invoked so far.
    EXPECT_EQ(out->GetComponent<Holder>()->fired, 1);

    // A copy of a value its check refuses (set at run time) fails whole, naming the setting.
    a->radius = -1;
    // Counted again here, because the copy made above is alive and belongs to the total.
    const std::size_t liveBefore = ObjectTable::LiveCount();
    try {
        w->Instantiate(a->gameObject());
        ADD_FAILURE() << "a negative radius was copied";
    } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("radius"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ObjectTable::LiveCount(), liveBefore);
}

TEST_F(SceneFileTest, RestartingASceneStartedFromAFileReloadsThatFile) {
    // A scene named like a shipped one, outside the content folders.
    auto folder = std::filesystem::temp_directory_path() / Str("brimwald-reload-", ::getpid());
    std::filesystem::create_directories(folder);
    auto file = folder / "Level1.json";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before it is loaded.
    std::ofstream(file) << R"({"objects":[{"id":"mine","components":[{"type":"Holder","count":1}]}]})";
    w->LoadSceneNow(file.string());
    // Differs from the 1 in the file, so a scene that was merely kept would be noticed after the
    // restart.
    w.Find<Holder>("mine")->count = 5;
    // The active name is just Level1, without a folder. The load must go back to the file the
    // scene came from and not look the name up in the content folders.
    w->LoadScene(w->ActiveSceneName());  // how the game restarts a level
    w.Step();
    ASSERT_TRUE(w.Find<Holder>("mine")) << "the shipped Level1 was loaded instead";
    EXPECT_EQ(w.Find<Holder>("mine")->count, 1) << "a fresh copy of the file";
    w->ReloadActiveScene();
    w.Step();
    EXPECT_TRUE(w.Find<Holder>("mine"));
    std::filesystem::remove_all(folder);
}

TEST_F(SceneFileTest, DeepHierarchiesLoadCopyToggleAndUnload) {
    // A chain of 20,000 objects, each the parent of the next: every walk over it is linear and without recursion.
    const int depth = 20000;
    // Only the first object has a Holder, so the number of Holders later tells how many whole
    // chains there are.
    std::string text = R"({"objects":[{"id":"o0","components":[{"type":"Holder"}]})";
    for (int i = 1; i < depth; ++i) text += Str(R"(,{"id":"o)", i, R"(","parent":"o)", i - 1, R"("})");
    text += "]}";
    w->LoadSceneFromText("Deep", text);
    GameObject* top = w.Find("o0");
    GameObject* bottom = w.Find(Str("o", depth - 1));
    ASSERT_TRUE(top && bottom);
    // The bottom object's own switch is not touched; its state in the hierarchy must follow from
    // an ancestor 19,999 levels up.
    top->SetActive(false);
    EXPECT_FALSE(bottom->activeInHierarchy());
    top->SetActive(true);
    EXPECT_TRUE(bottom->activeInHierarchy());
    GameObject* copy = w->Instantiate(*top);
    // One Holder from the original chain and one from the copy.
    EXPECT_EQ(w->FindObjectsOfType<Holder>().size(), 2u);
    w->Destroy(copy);
    w.Step();
    // A cycle far down a long chain is still found.
    std::string cyclic = text;
    // The first object is given the last one, o19999, as its parent, which closes the chain into a
    // ring. The searched text ends with the quote and comma after o0, so it cannot match a longer
    // id.
    cyclic.replace(cyclic.find(R"({"id":"o0",)"), std::string(R"({"id":"o0",)").size(),
                   Str(R"({"id":"o0","parent":"o)", depth - 1, R"(",)"));
    EXPECT_THROW(w->LoadSceneFromText("Cyclic", cyclic), LoadError);
    // The failed load left the deep scene running, so this load also has to unload the 20,000
    // objects of the original chain.
    w->LoadSceneFromText("Small", R"({"objects":[{"id":"x"}]})");
    EXPECT_FALSE(w.Find("o0"));
}

}  // namespace
