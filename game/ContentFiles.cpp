/*
 * Checks content by loading it through the readers of the engine and the game and passing their
 * error text to the shared report. Each public function covers one group of files and prints a
 * count at its end. Two local helpers list folders and read text, and report their own failures,
 * so callers simply carry on with what they got. Layouts need the global template library filled
 * beforehand; the other three groups work from the assets folder alone.
 */
#include "game/ContentFiles.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "content/CharacterModel.h"
#include "engine/core/BoundedInput.h"
#include "engine/core/Log.h"
#include "engine/puppet/AnimatorGraph.h"
#include "engine/puppet/PoseLibrary.h"
#include "engine/render/ImageFile.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/text/Localization.h"
#include "engine/ui/UIComponents.h"
#include "game/ContentRules.h"
#include "gameplay/CharacterLooks.h"
#include "gameplay/RagdollBuildPlan.h"
#include "gameplay/XMLSerializer.h"

namespace {

namespace fs = std::filesystem;

// The files of a folder (and below it) whose names end in `ext`, sorted; a missing folder is a
// problem.
std::vector<fs::path> FilesIn(const fs::path& dir, const std::string& ext, ContentReport& report) {
  std::vector<fs::path> files;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    report.Problem(dir.string() + ": folder not found");
    return files;
  }
  // The error_code forms keep a failure to open or advance the listing from throwing; ec is tested
  // first so that the loop stops there.
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ext) files.push_back(it->path());
  // After a failure halfway, the files found so far are still returned and checked.
  if (ec) report.Problem(dir.string() + ": cannot be listed (" + ec.message() + ")");
  // Directory order is unspecified; sorting gives the same report order for the same files.
  std::sort(files.begin(), files.end());
  return files;
}

std::optional<std::string> ReadText(const std::string& path, ContentReport& report) {
  std::string why;
  std::optional<std::string> text = engine::ReadTextFile(path, engine::kContentLimits, &why);
  if (!text) report.Problem(path + ": " + why);
  return text;
}

}  // namespace

void CheckLayoutFiles(const std::string& assetsDir, ContentReport& report) {
  engine::Scene scene;
  const auto files = FilesIn(fs::path(assetsDir) / "ui", ".json", report);
  engine::GameObject* holder = scene.CreateObject("__layouts");
  holder->SetActive(false);  // nothing wakes: the check reads, it does not run the screens
  int read = 0;
  for (const auto& f : files) {
    const std::string path = f.string();
    std::string why;
    std::optional<nlohmann::json> tree = engine::ReadJsonFile(path, engine::kContentLimits, &why);
    if (!tree) {
      report.Problem(path + ": malformed JSON: " + why);
      continue;
    }
    // The rules read the parsed tree, while LoadLayout below reads the file again by its path. A
    // broken rule does not prevent the build, so one layout can give both kinds of problem.
    content_rules::CheckTree(*tree, path, report);
    try {
      engine::LoadLayout(scene, path, holder);
      // Reached when LoadLayout did not throw, so the total counts layouts that were built.
      ++read;
    } catch (const engine::ContentError& e) {
      report.Problem(e.what());
    }
  }
  scene.Destroy(holder);
  report.Line(fmt::format("layouts: {}", read));
}

void CheckTermFiles(const std::string& assetsDir, ContentReport& report) {
  // One object takes in the tables of all files, so the English test after the loop covers the
  // folder as a whole.
  engine::Localization terms;
  int read = 0;
  for (const auto& f : FilesIn(fs::path(assetsDir) / "terms", ".json", report)) {
    // A new capture for each file, so the reason found below cannot come from an earlier one.
    engine::LogCapture log;
    if (terms.LoadFile(f.string())) {
      ++read;
      continue;
    }
    std::string why = f.string() + ": not a term table";
    // The 7 is the length of "Terms: ", so "Terms: bad row" is reported as "bad row". The general
    // text stays when no line has that mark.
    for (const auto& line : log.Lines())
      if (auto at = line.find("Terms: "); at != std::string::npos) why = line.substr(at + 7);
    report.Problem(why);
  }
  if (read > 0 && !terms.HasLanguage("English")) report.Problem(assetsDir + "/terms: no English term table");
  report.Line(fmt::format("term tables: {}", read));
}

void CheckCharacterFiles(const std::string& assetsDir, ContentReport& report) {
  const std::string skeletonPath = assetsDir + "/characters/skeleton.json";
  std::string error;
  std::optional<engine::Skeleton> skeleton = engine::Skeleton::LoadFile(skeletonPath, &error);
  if (!skeleton) {
    report.Problem(skeletonPath + ": " + error);
    return;  // poses, the graph, the looks and the ragdoll are read against it
  }
  std::optional<engine::PoseLibrary> poses =
      engine::PoseLibrary::LoadDirectory(assetsDir + "/poses", *skeleton, &error);
  if (!poses) report.Problem(assetsDir + "/poses: " + error);
  const std::string graphPath = assetsDir + "/animators/character.json";
  // The graph is read against the poses, so it is skipped when they failed to load.
  if (poses && !engine::AnimatorGraph::LoadFile(graphPath, "character", *poses, &error))
    report.Problem(graphPath + ": " + error);

  const std::string looksPath = assetsDir + "/characters/looks.json";
  if (!CharacterLooks::LoadFile(looksPath, &error, &*skeleton)) report.Problem(looksPath + ": " + error);
  // The looks file is read a second time, for the models in it. Text that does not parse as JSON
  // is passed over silently here, since LoadFile above has already read the same file.
  if (std::optional<std::string> text = ReadText(looksPath, report)) {
    std::optional<nlohmann::json> root = engine::ParseJson(*text, engine::kContentLimits, &error);
    if (root && !CharacterModelLibrary::Parse(*root, &error)) report.Problem(looksPath + ": models: " + error);
  }

  const std::string ragdollPath = assetsDir + "/ragdoll/humanoid.xml";
  if (std::optional<std::string> text = ReadText(ragdollPath, report)) {
    // Two stages: the XML has to be read first, and then a build plan has to work out against the
    // skeleton loaded above.
    std::optional<Ragdoll> ragdoll = XMLSerializer::ReadRagdoll(*text, &error);
    if (!ragdoll) {
      report.Problem(ragdollPath + ": " + error);
    } else if (RagdollPlanResult plan = MakeRagdollBuildPlan(*ragdoll, *skeleton); !plan.Ok()) {
      report.Problem(ragdollPath + ": " + plan.ErrorText());
    }
  }
  report.Line(fmt::format("skeleton bones: {}, poses: {}", skeleton->Count(), poses ? poses->Count() : 0));
}

void CheckSpriteFiles(const std::string& assetsDir, ContentReport& report) {
  int read = 0;
  for (const auto& f : FilesIn(fs::path(assetsDir) / "sprites", ".png", report)) {
    engine::ImageRgba image;
    std::string error;
    // A file that decodes to an empty image is refused as well.
    if (!engine::LoadImageFile(f.string(), image, &error) || image.empty()) {
      report.Problem(f.string() + ": not an image (" + error + ")");
      continue;
    }
    // Counted before the side file is looked at, so a sprite with a faulty border is still in the
    // total.
    ++read;
    // For a/b.png this is a/b.json. The side file is optional; without one the sprite is done.
    fs::path side = fs::path(f).replace_extension(".json");
    std::error_code ec;
    if (!fs::exists(side, ec)) continue;
    std::optional<nlohmann::json> j = engine::ReadJsonFile(side.string(), engine::kContentLimits, &error);
    // Null for malformed JSON, for a root that is no object and for a missing key; the chain below
    // then stops before it reads through the pointer.
    const nlohmann::json* border = j && j->is_object() && j->contains("border") ? &(*j)["border"] : nullptr;
    bool ok = border && border->is_array() && border->size() == 4 &&
              std::all_of(border->begin(), border->end(), [](const nlohmann::json& v) {
                // is_number comes first because get<double> throws on a string. [4, 4, 0, 0]
                // passes and [4, 4, 4, -1] does not.
                return v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= 0;
              });
    if (!ok)
      report.Problem(
          side.string() + ": " +
          (j ? "needs \"border\": [left, bottom, right, top], four numbers 0 or more" : "malformed JSON: " + error));
  }
  report.Line(fmt::format("sprites: {}", read));
}
