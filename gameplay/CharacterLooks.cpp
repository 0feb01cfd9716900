/*
 * Turns the JSON text of the looks into checked records, one per character, or into one error
 * message that names the place. Load parses the text and hands the document to a Reader, which
 * takes the bone groups first, then the default colours and kits, and the characters last, since
 * each step looks names up in what the earlier ones stored. A broken rule throws from any depth
 * and is caught in Load, so the caller gets a complete set or nothing. The looks end up stored in
 * id order without gaps, which is why the lookups at the end can use the id as an index.
 */
#include "gameplay/CharacterLooks.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/BoundedInput.h"

namespace {

using nlohmann::json;

// The position in this array is the part index used everywhere: in CharacterLook::parts, in
// partBones_ and in the public lookups. The texts double as the JSON keys, so changing one changes
// the file format.
constexpr const char* kPartNames[3] = {"head", "body", "legs"};

// Thrown inside the reader only, caught by Load: carries a message that names the place.
struct LookError {
  std::string message;
};

// Being noreturn, it lets the checks stand as plain one-line tests: the code after a failed test
// is not reached and can rely on the condition.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw LookError{where + ": " + what};
}

// Refuses keys outside the list, so a misspelt optional key such as "miror" is reported instead of
// being silently ignored. Callers check first that j is an object, because it.key() has no meaning
// for other values.
void OnlyKeys(const json& j, std::initializer_list<const char*> keys, const std::string& where) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; })) {
      Fail(where, "unknown key \"" + it.key() + "\"");
    }
  }
}

// The test for the key must come before the lookup: operator[] on a const json object has
// undefined behaviour when the key is missing. The result refers into the parsed document and
// lives only as long as that does.
const json& Member(const json& j, const char* key, const std::string& where) {
  if (!j.is_object() || !j.contains(key)) Fail(where, fmt::format("needs \"{}\"", key));
  return j[key];
}

std::string String(const json& j, const char* key, const std::string& where) {
  const json& v = Member(j, key, where);
  // Empty text is refused for optional members too, so a primitive without an accessory must leave
  // the key out rather than set it to "".
  if (!v.is_string() || v.get<std::string>().empty()) {
    Fail(where, fmt::format("\"{}\" must be a non-empty text", key));
  }
  return v.get<std::string>();
}

// A JSON number that fits a float comfortably (sizes, offsets).
bool Fits(const json& v) {
  // is_number() has to come first, as get<double>() throws for a text or an object. The bound is
  // inclusive: 1000000 and -1000000 pass, 1000001 does not.
  return v.is_number() && std::isfinite(v.get<double>()) && std::fabs(v.get<double>()) <= 1e6;
}

float Number(const json& j, const char* key, const std::string& where) {
  const json& v = Member(j, key, where);
  if (!Fits(v)) Fail(where, fmt::format("\"{}\" must be a number", key));
  return static_cast<float>(v.get<double>());
}

float Positive(const json& j, const char* key, const std::string& where) {
  float v = Number(j, key, where);
  // The test runs on the value already narrowed to float, so a tiny number such as 1e-50, which
  // becomes 0 as a float, is refused as well.
  if (v <= 0) Fail(where, fmt::format("\"{}\" must be above 0", key));
  return v;
}

// Takes the value itself rather than its owner, so the caller decides whether the member is
// optional; the key only serves the message. All three numbers must be present, as no component
// has a default.
engine::Vec3 Vector(const json& v, const char* key, const std::string& where) {
  if (!v.is_array() || v.size() != 3) Fail(where, fmt::format("\"{}\" must be three numbers", key));
  engine::Vec3 out;
  for (int i = 0; i < 3; ++i) {
    const json& c = v[static_cast<size_t>(i)];
    if (!Fits(c)) Fail(where, fmt::format("\"{}\" must be three numbers", key));
    out[i] = static_cast<float>(c.get<double>());
  }
  return out;
}

// Returns nothing instead of failing, because a text that is not a hex colour can still be a slot
// name in ReadPrimitive.
std::optional<engine::Vec3> HexColor(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  engine::Vec3 c;
  for (int i = 0; i < 3; ++i) {
    int value = 0;
    for (int k = 0; k < 2; ++k) {
      // Channel i has its two digits at 1 + 2i and 2 + 2i. For "#ff8000" the green channel (i = 1)
      // reads characters 3 and 4, "80", giving 8 * 16 + 0 = 128 and then 128 / 255, about 0.502.
      char h = text[static_cast<size_t>(1 + i * 2 + k)];
      int d = h >= '0' && h <= '9'   ? h - '0'
              : h >= 'a' && h <= 'f' ? h - 'a' + 10
              : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                     : -1;
      if (d < 0) return std::nullopt;
      value = value * 16 + d;
    }
    c[i] = static_cast<float>(value) / 255.0f;
  }
  return c;
}

using Palette = std::map<std::string, engine::Vec3>;

// Writes over the slots already in the palette and keeps the others, so a character lists only the
// colours that differ from the defaults. It may also add slots the defaults lack.
void ReadPalette(const json& j, const std::string& where, Palette& palette) {
  if (!j.is_object()) Fail(where, "colours must be an object of slot: \"#rrggbb\"");
  for (auto it = j.begin(); it != j.end(); ++it) {
    std::optional<engine::Vec3> c =
        it.value().is_string() ? HexColor(it.value().get<std::string>()) : std::nullopt;
    if (!c) Fail(where, "colour \"" + it.key() + "\" is not \"#rrggbb\"");
    palette[it.key()] = *c;
  }
}

// rfind with position 0 is a prefix test. "LeftFoot" becomes "RightFoot"; a bone without a side,
// such as "Head", is returned unchanged, so its mirrored primitive sits on the same bone at the
// opposite x.
std::string OtherSide(const std::string& bone) {
  if (bone.rfind("Left", 0) == 0) return "Right" + bone.substr(4);
  if (bone.rfind("Right", 0) == 0) return "Left" + bone.substr(5);
  return bone;
}

// Made for a single Read: the bone groups and default colours pile up in its members. It keeps
// references to the document and the skeleton, so both must outlive it.
class Reader {
 public:
  Reader(const json& root, const engine::Skeleton* skeleton, int count)
      : root_(root), skeleton_(skeleton), count_(count) {}

  void Read(std::vector<CharacterLook>& looks, std::array<std::vector<std::string>, 3>& parts) {
    if (!root_.is_object()) Fail("looks", "expected an object");
    OnlyKeys(root_, {"about", "parts", "defaultColors", "kits", "characters"}, "looks");
    // Has to come before the characters, since CheckBone tests each primitive against the groups
    // filled here.
    ReadParts(Member(root_, "parts", "looks"));
    // A copy, not a move: the Reader still needs its own lists for the checks that follow.
    parts = partBones_;
    if (root_.contains("defaultColors")) {
      ReadPalette(root_["defaultColors"], "looks: defaultColors", defaults_);
    }
    if (root_.contains("kits")) {
      if (!root_["kits"].is_object()) Fail("looks: kits", "must be an object of name: [primitives]");
      kits_ = &root_["kits"];
    }
    const json& characters = Member(root_, "characters", "looks");
    if (!characters.is_array()) Fail("looks: characters", "must be an array");
    // One place per expected id, pointing into the document. The max keeps a negative count from
    // turning into a huge size_t.
    std::vector<const json*> byId(static_cast<size_t>(std::max(count_, 0)), nullptr);
    for (const json& c : characters) {
      std::string where = "looks: character";
      // The range is tested on the 64-bit value before it is narrowed to int. An id of -1 passes
      // here and is refused by the next range check, whose message can name it.
      if (!c.is_object() || !c.contains("id") || !c["id"].is_number_integer() ||
          c["id"].get<std::int64_t>() < -1 || c["id"].get<std::int64_t>() > 1000000) {
        Fail(where, "needs a whole-number \"id\"");
      }
      int id = static_cast<int>(c["id"].get<std::int64_t>());
      where = fmt::format("looks: character {}", id);
      // Must precede the use of byId, which has exactly count_ entries.
      if (id < 0 || id >= count_) Fail(where, fmt::format("id outside 0..{}", count_ - 1));
      if (byId[static_cast<size_t>(id)]) Fail(where, "appears twice");
      byId[static_cast<size_t>(id)] = &c;
    }
    // This second pass goes by id, not by file order, so the characters may be listed in any order
    // and still looks[id].id == id. A missing id stops the read here.
    for (int id = 0; id < count_; ++id) {
      if (!byId[static_cast<size_t>(id)]) {
        Fail(fmt::format("looks: character {}", id), "has no look");
      }
      looks.push_back(ReadCharacter(*byId[static_cast<size_t>(id)], id));
    }
  }

 private:
  void ReadParts(const json& j) {
    if (!j.is_object()) Fail("looks: parts", "must be an object");
    OnlyKeys(j, {"head", "body", "legs"}, "looks: parts");
    // Maps each bone to the part that claimed it. A bone may belong to one group only, which keeps
    // mixed characters from drawing two parts' primitives on the same bone; a repeat within one
    // list is caught as well.
    std::map<std::string, std::string> owner;
    for (int p = 0; p < 3; ++p) {
      std::string where = fmt::format("looks: parts: {}", kPartNames[p]);
      const json& bones = Member(j, kPartNames[p], "looks: parts");
      if (!bones.is_array() || bones.empty()) Fail(where, "must be a non-empty list of bones");
      for (const json& b : bones) {
        if (!b.is_string()) Fail(where, "bones are names");
        std::string bone = b.get<std::string>();
        // Without a skeleton the names go unchecked here, and primitives are then only compared
        // with the groups of the file itself.
        if (skeleton_ && skeleton_->Find(bone) < 0) Fail(where, "no bone \"" + bone + "\" in the skeleton");
        if (owner.count(bone)) Fail(where, "bone \"" + bone + "\" is also in " + owner[bone]);
        owner[bone] = kPartNames[p];
        partBones_[static_cast<size_t>(p)].push_back(bone);
      }
    }
  }

  CharacterLook ReadCharacter(const json& c, int id) {
    CharacterLook look;
    look.id = id;
    std::string where = fmt::format("looks: character {}", id);
    OnlyKeys(c, {"id", "prefab", "name", "type", "colors", "about", "head", "body", "legs"}, where);
    look.prefab = String(c, "prefab", where);
    where = fmt::format("looks: character {} \"{}\"", id, look.prefab);
    look.name = String(c, "name", where);
    const json& type = Member(c, "type", where);
    if (!type.is_number_integer() ||
        (type.get<std::int64_t>() != 0 && type.get<std::int64_t>() != 1)) {
      Fail(where, "\"type\" must be 0 (male) or 1 (female)");
    }
    look.type = static_cast<int>(type.get<std::int64_t>());
    // A fresh copy for each character, so its own colours replace defaults without leaking into
    // the next character.
    Palette palette = defaults_;
    if (c.contains("colors")) ReadPalette(c["colors"], where, palette);
    for (int p = 0; p < 3; ++p) {
      look.parts[static_cast<size_t>(p)] =
          ReadPart(Member(c, kPartNames[p], where), p, palette, where + " " + kPartNames[p]);
    }
    return look;
  }

  // Collects the primitives of the kits in the order they are named, then those under "add". A kit
  // is read anew for each part that uses it, with that character's palette, so one slot name in a
  // kit can give a different colour on each character. Its bones must also fit the part that names
  // it.
  CharacterPartLook ReadPart(const json& j, int part, const Palette& palette,
                             const std::string& where) {
    if (!j.is_object()) Fail(where, "must be an object with \"kits\" and \"add\"");
    OnlyKeys(j, {"kits", "add"}, where);
    CharacterPartLook look;
    if (j.contains("kits")) {
      if (!j["kits"].is_array()) Fail(where, "\"kits\" must be a list of kit names");
      for (const json& k : j["kits"]) {
        std::string name = k.is_string() ? k.get<std::string>() : "";
        // kits_ is null when the file has no kits, and contains() must precede the lookup on the
        // const object.
        if (!kits_ || !kits_->contains(name) || !(*kits_)[name].is_array()) {
          Fail(where, "unknown kit \"" + name + "\"");
        }
        ReadPrimitives((*kits_)[name], part, palette, where + ", kit \"" + name + "\"", look);
      }
    }
    if (j.contains("add")) {
      if (!j["add"].is_array()) Fail(where, "\"add\" must be a list of primitives");
      ReadPrimitives(j["add"], part, palette, where, look);
    }
    // Either list may be missing or empty, but together they must yield at least one primitive.
    if (look.primitives.empty()) Fail(where, "has no primitives");
    return look;
  }

  void ReadPrimitives(const json& list, int part, const Palette& palette, const std::string& where,
                      CharacterPartLook& look) {
    size_t index = 0;
    for (const json& j : list) {
      // Counts from 1 and counts the entries of the file, so the copies added by "mirror" do not
      // shift the numbers in later messages.
      std::string at = fmt::format("{}, primitive #{}", where, ++index);
      LookPrimitive p = ReadPrimitive(j, part, palette, at);
      bool mirror = false;
      if (j.contains("mirror")) {
        if (!j["mirror"].is_boolean()) Fail(at, "\"mirror\" must be true or false");
        mirror = j["mirror"].get<bool>();
      }
      look.primitives.push_back(p);
      if (mirror) {
        // The copy keeps shape, sizes and colour and changes only the placement: an offset of
        // (0.1, 0.2, 0) on "LeftFoot" becomes (-0.1, 0.2, 0) on "RightFoot".
        LookPrimitive m = p;
        m.bone = OtherSide(p.bone);
        m.offset.x = -m.offset.x;
        // Mirroring across the x = 0 plane keeps the x part of a rotation and flips y and z.
        m.rotation = engine::Quat(p.rotation.w, p.rotation.x, -p.rotation.y, -p.rotation.z);
        // The opposite bone is a new name that ReadPrimitive has not tested, and the group may
        // hold only one side.
        CheckBone(m.bone, part, at);
        look.primitives.push_back(m);
      }
    }
  }

  void CheckBone(const std::string& bone, int part, const std::string& at) {
    const std::vector<std::string>& bones = partBones_[static_cast<size_t>(part)];
    if (std::find(bones.begin(), bones.end(), bone) == bones.end()) {
      Fail(at, fmt::format("bone \"{}\" is not one of the {} bones", bone, kPartNames[part]));
    }
  }

  // Which sizes are needed depends on the shape: a box needs "size", a sphere "radius", the others
  // "radius" and "height". A known key that the shape does not use, such as "radius" on a box, is
  // accepted but not read.
  LookPrimitive ReadPrimitive(const json& j, int part, const Palette& palette, const std::string& at) {
    if (!j.is_object()) Fail(at, "must be an object");
    OnlyKeys(j, {"shape", "bone", "offset", "rotation", "radius", "height", "axis", "size",
                 "color", "mirror", "accessory"},
             at);
    LookPrimitive p;
    std::string shape = String(j, "shape", at);
    static const std::map<std::string, LookShape> kShapes = {{"sphere", LookShape::Sphere},
                                                            {"box", LookShape::Box},
                                                            {"capsule", LookShape::Capsule},
                                                            {"cylinder", LookShape::Cylinder},
                                                            {"cone", LookShape::Cone}};
    auto s = kShapes.find(shape);
    if (s == kShapes.end()) Fail(at, "unknown shape \"" + shape + "\"");
    p.shape = s->second;
    p.bone = String(j, "bone", at);
    CheckBone(p.bone, part, at);
    if (j.contains("offset")) p.offset = Vector(j["offset"], "offset", at);
    if (j.contains("rotation")) p.rotation = engine::EulerDegrees(Vector(j["rotation"], "rotation", at));
    if (p.shape == LookShape::Box) {
      p.size = Vector(Member(j, "size", at), "size", at);
      if (p.size.x <= 0 || p.size.y <= 0 || p.size.z <= 0) Fail(at, "\"size\" must be above 0");
    } else {
      p.radius = Positive(j, "radius", at);
      if (p.shape != LookShape::Sphere) {
        p.height = Positive(j, "height", at);
        if (j.contains("axis")) {
          std::string axis = j["axis"].is_string() ? j["axis"].get<std::string>() : "";
          if (axis != "x" && axis != "y" && axis != "z") Fail(at, "\"axis\" must be \"x\", \"y\" or \"z\"");
          // The check above leaves only a single letter, so the subtraction gives 0, 1 or 2; "z" -
          // "x" is 2. Without the key the default of 1, the y axis, stays.
          p.axis = axis[0] - 'x';
        }
      }
    }
    std::string color = String(j, "color", at);
    // Hex is tried first, then the palette. A malformed hex such as "#12" is therefore looked up
    // as a slot name, and fails unless a slot has that name.
    if (std::optional<engine::Vec3> hex = HexColor(color)) {
      p.color = *hex;
    } else if (auto slot = palette.find(color); slot != palette.end()) {
      p.color = slot->second;
    } else {
      Fail(at, "colour \"" + color + "\" is neither \"#rrggbb\" nor a colour of the character");
    }
    if (j.contains("accessory")) p.accessory = String(j, "accessory", at);
    return p;
  }

  const json& root_;
  const engine::Skeleton* skeleton_;
  int count_;
  std::array<std::vector<std::string>, 3> partBones_;
  Palette defaults_;
  // Points into the document; stays null when the file has no "kits".
  const json* kits_ = nullptr;
};

}  // namespace

std::optional<CharacterLooks> CharacterLooks::Load(const std::string& _jsonText, std::string* _error,
                                                   const engine::Skeleton* _skeleton,
                                                   int _characterCount) {
  std::string why;
  std::optional<json> parsed = engine::ParseJson(_jsonText, engine::kContentLimits, &why);
  if (!parsed) {
    if (_error) *_error = "looks: not valid JSON (" + why + ")";
    return std::nullopt;
  }
  const json& root = *parsed;
  CharacterLooks looks;
  try {
    // Fills the result in place. If it throws, the partly filled looks are dropped with the return
    // below.
    Reader(root, _skeleton, _characterCount).Read(looks.looks_, looks.partBones_);
  } catch (const LookError& e) {
    if (_error) *_error = e.message;
    return std::nullopt;
  } catch (const json::exception& e) {
    if (_error) *_error = std::string("looks: ") + e.what();
    return std::nullopt;
  }
  return looks;
}

// Collects the message in its own text first, so that the path can be put in front of it.
std::optional<CharacterLooks> CharacterLooks::LoadFile(const std::string& _path, std::string* _error,
                                                       const engine::Skeleton* _skeleton,
                                                       int _characterCount) {
  std::ifstream in(_path, std::ios::binary);
  if (!in) {
    if (_error) *_error = _path + ": cannot open";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string why;
  std::optional<CharacterLooks> looks = Load(text.str(), &why, _skeleton, _characterCount);
  if (!looks && _error) *_error = _path + ": " + why;
  return looks;
}

// The pointer refers into looks_, so it is good only while this object lives and is not assigned
// over.
const CharacterLook* CharacterLooks::Find(int _characterId) const {
  if (_characterId < 0 || _characterId >= static_cast<int>(looks_.size())) return nullptr;
  return &looks_[static_cast<size_t>(_characterId)];
}

const CharacterPartLook* CharacterLooks::Find(int _characterId, int _partIndex) const {
  const CharacterLook* look = Find(_characterId);
  if (!look || _partIndex < 0 || _partIndex > 2) return nullptr;
  return &look->parts[static_cast<size_t>(_partIndex)];
}

const std::vector<std::string>& CharacterLooks::PartBones(int _partIndex) const {
  // Static, so that there is something lasting to refer to when the index is out of range.
  static const std::vector<std::string> kNone;
  if (_partIndex < 0 || _partIndex > 2) return kNone;
  return partBones_[static_cast<size_t>(_partIndex)];
}

const char* CharacterLooks::PartName(int _partIndex) {
  return _partIndex >= 0 && _partIndex <= 2 ? kPartNames[_partIndex] : "";
}
