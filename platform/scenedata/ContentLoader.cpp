/*
 * Turns a content folder into one checked Content, or into a sorted list of everything wrong with
 * it. A Loader reads the build list, the assets, the templates and the scenes in that order, each
 * step filling the same Content that later steps look names up in. Problems do not stop the
 * reading: they gather in one fault list, and a single fault is enough to withhold the content,
 * while warnings go out either way. Files looked at are recorded in a ContentSources, which goes
 * to the cache with the result so that a later load of the folder can be answered from there.
 */
#include "platform/scenedata/ContentLoader.hpp"

#include "platform/audiofile/AudioFile.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/RegularFile.hpp"
#include "platform/meshfile/MeshFile.hpp"
#include "platform/scenedata/ContentSources.hpp"
#include "platform/scenedata/Document.hpp"
#include "platform/scenedata/ObjectFileReader.hpp"
#include "platform/scenedata/ReadContext.hpp"
#include "platform/scenedata/Scope.hpp"
#include "platform/scenedata/TemplateCycles.hpp"
#include "platform/scenedata/TreeBuilder.hpp"
#include "platform/scenedata/ValueReader.hpp"

#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <tuple>

namespace scenedata {

namespace {

// The build list and the assets name nothing of the content.
class NoNames : public Scope {
public:
    // Every lookup answers "unknown", which is enough to read plain strings, numbers and colours.
    // Objects and templates are read against the real Content instead, through ObjectFileReader.
    bool hasAsset(AssetKind, std::string_view) const override { return false; }
    engine::TemplateRef findTemplate(std::string_view) const override { return nullptr; }
    bool hasScene(std::string_view) const override { return false; }
    std::optional<int> layerNumber(std::string_view) const override { return std::nullopt; }
    std::optional<std::vector<const engine::Component*>> objectAt(std::string_view) const override {
        return std::nullopt;
    }
};

// Holds the state of one load: the Content being filled, the faults and warnings so far, and
// references to the registry and the sources, which must both outlive it. The read functions
// return early or skip an entry after reporting a fault, so a half-filled Content is normal here
// and only load() decides whether it may leave.
class Loader {
public:
    Loader(const std::filesystem::path& dir, const Registry& registry, ContentSources& sources)
        : dir_(dir), registry_(registry), sources_(sources), content_(std::make_shared<Content>()) {
    }

    // The order matters. readScenes walks the scene list that readBuild made, and the object
    // readers for templates and scenes check names against content_, so layers, assets and
    // template names must be in it by then. Call it once: it moves the content, the faults and the
    // warnings out of the loader.
    LoadResult load() {
        readBuild();
        readAssets();
        readTemplates();
        readScenes();
        std::stable_sort(faults_.begin(), faults_.end(), [](const auto& a, const auto& b) {
            return std::tie(a.file, a.line, a.column) < std::tie(b.file, b.line, b.column);
        });
        // Placeholders stored for faulty entries, such as layer 0 or gain 1, never reach a caller,
        // because any fault leaves the content pointer null.
        if (!faults_.empty()) {
            return {nullptr, std::move(faults_), std::move(warnings_)};
        }
        return {std::move(content_), {}, std::move(warnings_)};
    }

private:
    // A template whose name is known but whose tree is still to be read. `root` is the same object
    // that the engine template's build function holds, so filling it here completes that template.
    struct PendingTemplate {
        std::string file;
        Node entry;
        std::shared_ptr<ObjectData> root;
    };

    std::string fileName(const std::filesystem::path& path) const { return path.string(); }

    bool inBuild(std::string_view scene) const {
        return std::any_of(content_->scenes.begin(), content_->scenes.end(),
                           [scene](const SceneData& s) { return s.name == scene; });
    }

    // The bytes of a content file, or nothing after reporting why it cannot be read whole. An
    // absent file that is not `required` is no fault.
    std::optional<std::string> readFile(const std::filesystem::path& path, bool required) {
        auto file = sources_.read(path);
        if (file) {
            return std::move(file.bytes);
        }
        // An optional file may be absent, but one that is there and cannot be read is still a
        // fault. Line and column 0 mean the file as a whole.
        if (required || file.fault != engine::FileBytes::Fault::Missing) {
            faults_.push_back({fileName(path), 0, 0, file.reason});
        }
        return std::nullopt;
    }

    // The parsed file, or nothing after reporting why it could not be read or parsed.
    std::optional<Document> parse(const std::filesystem::path& path, bool required) {
        const auto text = readFile(path, required);
        if (!text) {
            return std::nullopt;
        }
        auto parsed = parseDocument(*text);
        if (const auto* fault = std::get_if<ParseFault>(&parsed)) {
            faults_.push_back(
                {fileName(path), fault->mark.line, fault->mark.column, fault->message});
            return std::nullopt;
        }
        return std::get<Document>(std::move(parsed));
    }

    // The *.yaml files of a content subfolder, or nothing after reporting that it cannot be
    // listed.
    std::optional<std::map<std::string, std::filesystem::path>>
    listFolder(const std::filesystem::path& dir) {
        std::error_code error;
        auto files = sources_.list(dir, error);
        if (!files) {
            faults_.push_back(
                {fileName(dir), 0, 0, "the folder cannot be listed (" + error.message() + ")"});
        }
        return files;
    }

    // The entries of a file's top map, checked against its known keys.
    std::vector<ReadContext::Entry> topEntries(const Node& root, ReadContext& context,
                                               std::initializer_list<std::string_view> keys) {
        if (!root.isMap()) {
            context.fault(root, "expected a map with the keys of this file");
            return {};
        }
        auto entries = context.entries(root);
        // Unknown keys are reported and dropped, so callers see only keys from their own list and
        // may treat the last one in a plain `else`. With {"scenes", "layers"}, whatever is not
        // "scenes" must be "layers".
        std::erase_if(entries, [&](const ReadContext::Entry& e) {
            const bool known = std::find(keys.begin(), keys.end(), e.key) != keys.end();
            if (!known) {
                context.fault(e.keyNode, "unknown key '" + e.key + "'");
            }
            return !known;
        });
        return entries;
    }

    void readBuild() {
        const auto path = dir_ / "build.yaml";
        const auto document = parse(path, true);
        if (!document) {
            return;
        }
        const Node* root = &document->root();
        ReadContext context(registry_, noNames_, fileName(path), faults_);
        bool hasScenes = false;
        for (const auto& e : topEntries(*root, context, {"scenes", "layers"})) {
            if (e.key == "scenes") {
                hasScenes = true;
                readSceneNames(e.value, context);
            } else {
                readLayerNames(e.value, context);
            }
        }
        // A root that is no map was already reported by topEntries, so the missing key is reported
        // only for a real map.
        if (!hasScenes && root->isMap()) {
            context.fault(*root, "the build list needs 'scenes'");
        }
    }

    void readSceneNames(const Node& list, ReadContext& context) {
        if (!list.isSequence()) {
            context.fault(list, "expected a list of scene names");
            return;
        }
        if (list.size() == 0) {
            context.fault(list, "the build list names no scene; the first one is the garage");
            return;
        }
        for (const Node& item : list.items()) {
            const auto name = readString(item, context);
            if (!name) {
                continue;
            }
            // Looked up before the push below, so the second of two equal names is the one
            // reported, and the first keeps its place in the build order.
            const bool taken = inBuild(*name);
            if (name->empty() || taken) {
                context.fault(item, name->empty() ? "a scene name is not empty"
                                                  : "scene '" + *name + "' is listed twice");
                continue;
            }
            // The scene's roots and file stay empty until readScenes. This push and the next must
            // stay paired, since sceneMarks_ is read with the index of the scene.
            content_->scenes.push_back({*name, {}, {}});
            sceneMarks_.push_back(item.mark());
        }
    }

    void readLayerNames(const Node& map, ReadContext& context) {
        if (!map.isMap()) {
            context.fault(map, "expected a map from layer names to numbers 0..31");
            return;
        }
        for (const auto& e : context.entries(map)) {
            const auto number = readInt(e.value, context);
            // Both ends are allowed. A layer given as 31 is stored as 31; one given as 32 is
            // reported and stored as 0, as is a value that is not a number at all.
            const bool inRange = number && *number >= 0 && *number <= 31;
            if (number && !inRange) {
                context.fault(e.value, "layer " + std::to_string(*number) + " is outside 0..31");
            }
            // A faulty definition still defines its name, so that its uses are not faults too.
            content_->layers.emplace(e.key, inRange ? *number : 0);
        }
    }

    // A group of the mix that a clip names, or a sprite that a material names, checked once
    // the whole file is read.
    struct NameUse {
        Node at;
        std::string name;
    };

    void readAssets() {
        const auto path = dir_ / "assets.yaml";
        const auto document = parse(path, false);
        // The assets file is optional, and an empty one counts as having no assets rather than as
        // a faulty map.
        if (!document || document->root().isNull()) {
            return;
        }
        const Node* root = &document->root();
        ReadContext context(registry_, noNames_, fileName(path), faults_);
        std::vector<NameUse> groupUses;
        std::vector<NameUse> textureUses;
        for (const auto& e :
             topEntries(*root, context, {"sprites", "clips", "materials", "mix", "models"})) {
            if (e.key == "sprites") {
                readSprites(e.value, context);
            } else if (e.key == "mix") {
                readMix(e.value, context);
            } else if (e.key == "models") {
                readModels(e.value, context);
            } else if (!e.value.isMap()) {
                context.fault(e.value,
                              "expected a map from asset names to their " +
                                  std::string(e.key == "clips" ? "audio files" : "colours"));
            } else if (e.key == "clips") {
                for (const auto& clip : context.entries(e.value)) {
                    readClip(clip, context, groupUses);
                }
            } else {
                // Only "materials" can arrive here: the other known keys are handled above and
                // topEntries removed the unknown ones.
                for (const auto& material : context.entries(e.value)) {
                    readMaterial(material, context, textureUses);
                }
            }
        }
        // The mix may come after the clips that name its groups, the sprites after the
        // materials that name them.
        for (const auto& use : groupUses) {
            // Runs after the loop over the top keys, when mix.groups is complete. The uses hold
            // nodes of `document`, which lives until this function returns, so the faults can
            // still point at the place of use.
            if (!content_->mix.groups.contains(use.name)) {
                context.fault(use.at, "'" + use.name + "' is not a group of the mix");
            }
        }
        for (const auto& use : textureUses) {
            if (!content_->sprites.contains(use.name)) {
                context.fault(use.at, "'" + use.name + "' is not one of the sprites");
            }
        }
    }

    // A material is its colour, or a map with its `colour` (white when left out), the
    // `texture` (a sprite) that covers its surfaces and the `textureSize` in metres that one
    // picture of it covers. A faulty material still defines its name: one fault, not one per
    // use.
    void readMaterial(const ReadContext::Entry& material, ReadContext& context,
                      std::vector<NameUse>& textureUses) {
        // The lookup creates the entry with its defaults before anything is checked, which is what
        // keeps the name defined when the value turns out faulty.
        MaterialData& data = content_->materials[material.key];
        if (!material.value.isMap()) {
            data.colour = readColour(material.value, context).value_or(engine::Colour{});
            return;
        }
        for (const auto& e :
             topEntries(material.value, context, {"colour", "texture", "textureSize"})) {
            if (e.key == "colour") {
                data.colour = readColour(e.value, context).value_or(engine::Colour{});
            } else if (e.key == "texture") {
                if (const auto sprite = readString(e.value, context)) {
                    data.texture = *sprite;
                    textureUses.push_back({e.value, *sprite});
                }
            } else if (const auto size = readFloat(e.value, context)) {
                // A rejected size leaves the default of 1 in place. 0 is refused and 10000 is
                // accepted; a NaN fails the first comparison and is refused too.
                if (*size > 0 && *size <= 1e4f) {
                    data.textureSize = *size;
                } else {
                    context.fault(e.value, "a texture's size is a length in metres, above 0 and "
                                           "at most 10000");
                }
            }
        }
    }

    // The mix: {master: GAIN, groups: {NAME: GAIN, ...}}, gains from 0 to 4.
    void readMix(const Node& map, ReadContext& context) {
        if (!map.isMap()) {
            context.fault(map, "expected a map with 'master' and 'groups'");
            return;
        }
        for (const auto& e : topEntries(map, context, {"master", "groups"})) {
            if (e.key == "master") {
                content_->mix.master = readGain(e.value, context, 4).value_or(1.0f);
            } else if (!e.value.isMap()) {
                context.fault(e.value, "expected a map from group names to their gains");
            } else {
                for (const auto& group : context.entries(e.value)) {
                    // The group is stored even when its gain is faulty, with gain 1, so clips that
                    // name it are not reported as well.
                    content_->mix.groups[group.key] =
                        readGain(group.value, context, 4).value_or(1.0f);
                }
            }
        }
    }

    // Gives the number if it lies in 0..most, both ends included, and nothing after reporting a
    // fault. Mix gains pass 4 and duck factors pass 1, so 2.5 is a valid group gain but a faulty
    // factor. The test is written as a negated "inside" so that a NaN, for which both comparisons
    // are false, is refused. `most` is printed as an int, so it should stay a whole number.
    std::optional<float> readGain(const Node& node, ReadContext& context, float most) {
        const auto gain = readFloat(node, context);
        if (gain && !(*gain >= 0 && *gain <= most)) {
            context.fault(node, "a gain is a number from 0 to " + std::to_string(int(most)));
            return std::nullopt;
        }
        return gain;
    }

    // A clip is its sound: an audio file, a path inside the content folder, whose length the
    // clip takes, or, for a clip without sound (a placeholder), just its length in seconds. Or
    // a map with that sound as `file` or `length`, the mix `group` it is heard in, and the
    // groups it `ducks`, each with the factor 0..1 it lowers them by.
    void readClip(const ReadContext::Entry& clip, ReadContext& context,
                  std::vector<NameUse>& groupUses) {
        // A faulty clip still defines its name: one fault, not one per use.
        ClipData& data = content_->clips[clip.key];
        if (!clip.value.isMap()) {
            readClipSound(clip.key, clip.value, context, data);
            return;
        }
        bool sound = false;
        for (const auto& e :
             topEntries(clip.value, context, {"file", "length", "group", "ducks"})) {
            if (e.key == "file" || e.key == "length") {
                // The flag is set by either key, so a map holding both is reported at the second
                // one. Reading goes on, so faults in that second value are found in the same load.
                if (sound) {
                    context.fault(e.keyNode, "a clip has a file or a length, not both");
                }
                sound = true;
                readClipSound(clip.key, e.value, context, data);
            } else if (e.key == "group") {
                if (const auto group = readString(e.value, context)) {
                    data.group = *group;
                    groupUses.push_back({e.value, *group});
                }
            } else if (!e.value.isMap()) {
                context.fault(e.value, "expected a map from group names to factors 0..1");
            } else {
                for (const auto& duck : context.entries(e.value)) {
                    // The group name is noted before its factor is read, so an unknown group is
                    // reported even when the factor is faulty too. The use points at the key,
                    // since that is where the group is named.
                    groupUses.push_back({duck.keyNode, duck.key});
                    if (const auto factor = readGain(duck.value, context, 1)) {
                        data.ducks[duck.key] = *factor;
                    }
                }
            }
        }
        if (!sound) {
            context.fault(clip.value, "clip '" + clip.key + "' needs a 'file' or a 'length'");
        }
    }

    void readClipSound(const std::string& clip, const Node& value, ReadContext& context,
                       ClipData& data) {
        // The value itself decides what it is: one that reads as a number is a length in seconds,
        // anything else is taken as a path. So 1.5 gives a silent clip of 1.5 seconds with an
        // empty file. A bad number such as -1 returns below as well, and is not tried as a path.
        if (const auto seconds = numberOf(value)) {
            if (!std::isfinite(*seconds) || *seconds < 0) {
                context.fault(value, "a clip's length is a finite number of seconds, not "
                                     "negative");
            } else {
                data.length = *seconds;
            }
            return;
        }
        const auto file = contentFile(value, context, "a clip");
        if (!file) {
            return;
        }
        // Read from the file now, so that one which is absent or not understood is a fault of the
        // load. Both fields of the clip are set only after this succeeds.
        const auto format = audiofile::readFormat(dir_ / *file);
        if (!format.value) {
            context.fault(value, "clip '" + clip + "': " + file->string() + ": " + format.error);
            return;
        }
        data.length = format.value->seconds();
        data.file = dir_ / *file;
    }

    // A model file gives every mesh in it, each an asset named by its mesh's name.
    void readModels(const Node& list, ReadContext& context) {
        if (!list.isSequence()) {
            context.fault(list, "expected a list of model files");
            return;
        }
        for (const Node& item : list.items()) {
            const auto file = contentFile(item, context, "a model");
            if (!file) {
                continue;
            }
            const auto read = meshfile::read(dir_ / *file);
            if (!read.meshes) {
                context.fault(item, file->string() + ": " + read.error);
                continue;
            }
            for (auto& mesh : *read.meshes) {
                // Taken before the move below, because both the map key and the fault text need
                // the name afterwards.
                const std::string name = mesh.name;
                auto shared = std::make_shared<const engine::Mesh>(std::move(mesh));
                // emplace leaves an existing entry alone, so the mesh read first stays and the
                // later one is reported at its model file's item.
                if (!content_->meshes.emplace(name, std::move(shared)).second) {
                    context.fault(item, file->string() + ": mesh '" + name +
                                            "' is in another model file too");
                }
            }
        }
    }

    // A path inside the content folder, named by `item`; noted as a source of the content.
    std::optional<std::filesystem::path> contentFile(const Node& item, ReadContext& context,
                                                     const std::string& what) {
        const auto name = readString(item, context);
        if (!name) {
            return std::nullopt;
        }
        const std::filesystem::path file(*name);
        // Whole path parts are compared, so "sounds/../a.wav" is refused while "sounds/a..b.wav"
        // passes. An absolute path is refused because joining it to dir_ would discard dir_, and
        // an empty one because it names no file.
        if (file.empty() || file.is_absolute() ||
            std::any_of(file.begin(), file.end(), [](const auto& part) { return part == ".."; })) {
            context.fault(item, what + "'s file is a path inside the content folder");
            return std::nullopt;
        }
        // Noted before the caller opens it, so a file that is absent or faulty is among the
        // sources too. The returned path is still relative; callers join it to dir_ themselves.
        sources_.note(dir_ / file);
        return file;
    }

    void readSprites(const Node& list, ReadContext& context) {
        if (!list.isSequence()) {
            context.fault(list, "expected a list of sprite names");
            return;
        }
        for (const Node& item : list.items()) {
            const auto name = readString(item, context);
            // A repeated name is only a fault; its picture was already checked at its first place
            // in the list.
            if (name && !content_->sprites.insert(*name).second) {
                context.fault(item, "sprite '" + *name + "' is listed twice");
            } else if (name) {
                checkPicture(*name, item, context);
            }
        }
    }

    // A sprite is drawn from pictures/<name>.png; without that file (or with something else
    // than a regular file there, which is never opened) the window shows a blank box (the
    // headless game does not need it).
    void checkPicture(const std::string& name, const Node& item, const ReadContext& context) {
        const std::filesystem::path picture = std::filesystem::path("pictures") / (name + ".png");
        // The name must be a single path part, so that the picture lies directly in the pictures
        // folder: for "ui/door" the filename is "door", which differs. ".", ".." and the empty
        // name equal their own filename and need tests of their own. A name that fails gets the
        // warning without a look at the disk.
        const bool plainName = std::filesystem::path(name).filename() == name && name != "." &&
                               name != ".." && !name.empty();
        std::string why;
        if (plainName) {
            // Noted even if the picture turns out to be missing, since its absence is what the
            // warning reports.
            sources_.note(dir_ / picture);
            bool missing = false;
            const auto notRegular = engine::notRegularFile(dir_ / picture, missing);
            if (!notRegular) {
                return;
            }
            if (!missing) {
                why = " (" + *notRegular + ")";
            }
        }
        // A warning and not a fault, so the content still loads. The extra reason is given only
        // when something is there that is not a regular file.
        const Mark mark = item.mark();
        warnings_.push_back({context.file(), mark.line, mark.column,
                             "sprite '" + name + "' has no picture " + picture.string() + why +
                                 ", so the window draws it as a blank box"});
    }

    // Every template's name first, so that templates may name each other in any order.
    void readTemplates() {
        std::vector<PendingTemplate> pending;
        std::list<Document> documents; // which the pending entries lead into
        const auto files = listFolder(dir_ / "templates");
        if (!files) {
            return;
        }
        for (const auto& [stem, path] : *files) {
            auto document = parse(path, true);
            if (!document) {
                continue;
            }
            // The document moves into the list first, and only then is its root taken. A list
            // never relocates its elements, so the nodes kept in `pending` stay good while further
            // files are added and until the trees are read below.
            const Node* root = &documents.emplace_back(std::move(*document)).root();
            ReadContext context(registry_, noNames_, fileName(path), faults_);
            for (const auto& e : topEntries(*root, context, {"templates"})) {
                if (!e.value.isSequence()) {
                    context.fault(e.value, "expected a list of templates");
                    continue;
                }
                for (const Node& entry : e.value.items()) {
                    declareTemplate(entry, context, pending);
                }
            }
        }
        std::vector<TemplateSite> sites;
        for (auto& t : pending) {
            // This second pass starts once every file's names are declared. The tree is moved into
            // the object that the template already shares, not into a new one, which the template
            // would never see. If reading fails, the tree stays empty.
            ObjectFileReader reader(registry_, *content_, t.file, faults_);
            if (auto root = reader.readTemplate(t.entry)) {
                *t.root = std::move(*root);
            }
            // The name can be used without checks because declareTemplate lets only entries with a
            // scalar name into `pending`. The site borrows the tree, which `pending` and the
            // content keep alive.
            sites.push_back({std::string(t.entry.find("name")->scalar()), t.file,
                             t.entry.find("name")->mark(), t.root.get()});
        }
        checkTemplateCycles(sites, faults_);
    }

    void declareTemplate(const Node& entry, ReadContext& context,
                         std::vector<PendingTemplate>& pending) {
        const Node* nameNode = entry.find("name");
        // An entry refused here never reaches the second pass, so its other keys are not checked
        // in this load.
        if (nameNode == nullptr || !nameNode->isScalar()) {
            context.fault(entry, "a template is an object entry with a name");
            return;
        }
        const std::string name(nameNode->scalar());
        if (content_->templates.contains(name)) {
            context.fault(*nameNode, "template '" + name + "' is defined twice");
            return;
        }
        // The tree is created empty and shared three ways: by the build function, by TemplateData
        // and by the pending entry. That gives other templates something to refer to before any
        // tree is read. The build function looks into the tree only when it runs, so it must not
        // be used before readTemplates has finished.
        auto root = std::make_shared<ObjectData>();
        auto templ =
            std::make_shared<engine::ObjectTemplate>(name, [root](engine::GameObject& target) {
                // A fresh builder for each use of the template, so that every copy is built and
                // linked on its own.
                TreeBuilder builder(target.engine());
                builder.build(*root, target);
                builder.link();
            });
        content_->templates.emplace(name, TemplateData{templ, root, context.file()});
        pending.push_back({context.file(), entry, root});
    }

    void readScenes() {
        const auto files = listFolder(dir_ / "scenes");
        if (!files) {
            return;
        }
        ReadContext buildContext(registry_, noNames_, fileName(dir_ / "build.yaml"), faults_);
        for (std::size_t i = 0; i < content_->scenes.size(); ++i) {
            SceneData& scene = content_->scenes[i];
            const auto file = files->find(scene.name);
            if (file == files->end()) {
                // The fault points at the scene's entry in build.yaml, since there is no scene
                // file to point into. The stored mark is needed because that document was released
                // when readBuild returned.
                buildContext.fault(sceneMarks_[i], "scene '" + scene.name +
                                                       "' has no file scenes/" + scene.name +
                                                       ".yaml");
                continue;
            }
            scene.file = fileName(file->second);
            const auto document = parse(file->second, true);
            if (!document) {
                continue;
            }
            const Node* root = &document->root();
            ReadContext context(registry_, noNames_, scene.file, faults_);
            const auto entries = topEntries(*root, context, {"objects"});
            // A map holding only unknown keys also ends up here, after topEntries has dropped
            // them; the unknown keys and the missing 'objects' are then both reported.
            if (entries.empty() && root->isMap()) {
                context.fault(*root, "a scene file needs 'objects'");
            }
            for (const auto& e : entries) {
                ObjectFileReader reader(registry_, *content_, context.file(), faults_);
                scene.roots = reader.readScene(e.value);
            }
        }
        // The opposite check: files that no build list entry names. They are not parsed, so
        // mistakes inside them go unnoticed until the scene is listed.
        for (const auto& [name, path] : *files) {
            if (!inBuild(name)) {
                warnings_.push_back({fileName(path), 0, 0,
                                     "scene '" + name +
                                         "' is not in the build list (build.yaml), so nothing "
                                         "can load it"});
            }
        }
    }

    std::filesystem::path dir_;
    const Registry& registry_;
    ContentSources& sources_;
    std::shared_ptr<Content> content_;
    std::vector<Diagnostic> faults_;
    std::vector<Diagnostic> warnings_;
    // Where each scene is named in build.yaml, index for index with content_->scenes.
    std::vector<Mark> sceneMarks_;
    NoNames noNames_;
};

} // namespace

// Asks the cache first and builds a Loader only when it has nothing for this folder and registry.
// The registry takes part because objects are read against it, so the same folder can give another
// result with another registry.
LoadResult loadContent(const std::filesystem::path& dir, const Registry& registry) {
    if (auto kept = ContentCache::find(dir, registry)) {
        return std::move(*kept);
    }
    ContentSources sources;
    auto result = Loader(dir, registry, sources).load();
    // Faulty results are kept as well as good ones. The sources are moved only here, after the
    // loader that refers to them is gone.
    ContentCache::keep(dir, registry, std::move(sources), result);
    return result;
}

} // namespace scenedata
