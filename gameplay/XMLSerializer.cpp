/*
 * Reads a ragdoll from XML text and writes one back. Text is turned into Latin-1 bytes for pugixml
 * on the way in and back into UTF-8 on the way out. Reader and WriteRecord share the Fields
 * tables, so an attribute's name and its place in the record are tied together once for both
 * directions. Unknown elements and attributes are skipped with a message, while stray text, a
 * repeated record or a bad number fails the whole read. DeserializeObject and SerializeObject wrap
 * this and log the problems.
 */
#include "gameplay/XMLSerializer.h"

#include "engine/core/BoundedInput.h"
#include "engine/core/Log.h"
#include "gameplay/MathHelper.h"

#include <pugixml.hpp>

#include <cstring>
#include <exception>

namespace {

// One attribute of a record: its name and where its value lives.
struct Field {
  // A row must set exactly one of the three pointers: reading and writing test `text`, then
  // `number`, and otherwise dereference `integer`. The pointers lead into the record given to
  // Fields, so rows must not outlive it.
  const char* name;
  std::string* text = nullptr;
  float* number = nullptr;
  int* integer = nullptr;
};

// The order of the rows is the order of the written attributes; reading matches by name and takes
// them in any order. The nullptr in second place leaves `text` unset, so the value is handled as a
// float.
std::vector<Field> Fields(CharacterJointSettings& j) {
  return {{"connectedBody", &j.connectedBody},
          {"anchor", &j.anchor},
          {"axis", &j.axis},
          {"connectedAnchor", &j.connectedAnchor},
          {"swingAxis", &j.swingAxis},
          {"lowTwistLimit_Limit", nullptr, &j.lowTwistLimit_Limit},
          {"lowTwistLimit_Bounciness", nullptr, &j.lowTwistLimit_Bounciness},
          {"highTwistLimit_Limit", nullptr, &j.highTwistLimit_Limit},
          {"highTwistLimit_Bounciness", nullptr, &j.highTwistLimit_Bounciness},
          {"swing1Limit_Limit", nullptr, &j.swing1Limit_Limit},
          {"swing1Limit_Bounciness", nullptr, &j.swing1Limit_Bounciness},
          {"swing2Limit_Limit", nullptr, &j.swing2Limit_Limit},
          {"swing2Limit_Bounciness", nullptr, &j.swing2Limit_Bounciness}};
}
std::vector<Field> Fields(BoxColliderSettings& b) {
  return {{"center", &b.center}, {"size", &b.size}};
}
std::vector<Field> Fields(SphereColliderSettings& s) {
  return {{"center", &s.center}, {"radius", nullptr, &s.radius}};
}
std::vector<Field> Fields(CapsuleColliderSettings& c) {
  return {{"center", &c.center},
          {"height", nullptr, &c.height},
          {"radius", nullptr, &c.radius},
          {"direction", nullptr, nullptr, &c.direction}};
}
std::vector<Field> Fields(RigidbodySettings& r) { return {{"mass", nullptr, &r.mass}}; }

// Namespace declarations and schema-instance attributes that other writers add are allowed.
bool IsXmlInfrastructure(const char* name) {
  // Without a colon in the first prefix, both xmlns and xmlns:xsi match.
  return std::strncmp(name, "xmlns", 5) == 0 || std::strncmp(name, "xsi:", 4) == 0;
}

// Walks the parsed document once and fills a Ragdoll. It borrows the bytes and the list of skipped
// items, so both must outlive it.
class Reader {
 public:
  Reader(const std::vector<std::uint8_t>& bytes, std::vector<std::string>* skipped)
      : bytes_(bytes), skipped_(skipped) {}

  std::optional<Ragdoll> Read(std::string* error) {
    // Runs before the parser builds its tree, so a text beyond the limits is refused first. An
    // empty answer means it is within them.
    const std::string bounds = engine::CheckXmlBounds(
        std::string_view(reinterpret_cast<const char*>(bytes_.data()), bytes_.size()), engine::kContentLimits);
    if (!bounds.empty()) return Fail(error, bounds);
    pugi::xml_document doc;
    // The encoding is given outright because the bytes were already converted, whatever the XML
    // declaration says. The default parse options drop comments and whitespace between elements,
    // which the checks for text and for empty records rely on.
    pugi::xml_parse_result parsed =
        doc.load_buffer(bytes_.data(), bytes_.size(), pugi::parse_default, pugi::encoding_latin1);
    if (!parsed) {
      return Fail(error, fmt::format("malformed XML at line {}: {}", LineOf(parsed.offset),
                                     parsed.description()));
    }
    pugi::xml_node root = doc.document_element();
    if (!root) return Fail(error, "no document element, expected <Ragdoll>");
    if (std::strcmp(root.name(), "Ragdoll") != 0) {
      return Fail(error, fmt::format("line {}: the document element is <{}>, expected <Ragdoll>",
                                     LineOf(root), root.name()));
    }
    Ragdoll ragdoll;
    if (!CheckNoText(root, "Ragdoll", error)) return std::nullopt;
    for (pugi::xml_node child : root.children()) {
      if (child.type() != pugi::node_element) continue;
      if (std::strcmp(child.name(), "ragdollJoints") != 0) {
        Skip(fmt::format("line {}: unknown element <{}> in <Ragdoll> skipped", LineOf(child),
                         child.name()));
        continue;
      }
      // The number of joints read so far serves as the index, so skipped elements do not count in
      // messages. A joint that fails ends the read, and no partial ragdoll is returned.
      std::optional<RagdollJoint> joint = ReadJoint(child, ragdoll.ragdollJoints.size(), error);
      if (!joint) return std::nullopt;
      ragdoll.ragdollJoints.push_back(std::move(*joint));
    }
    return ragdoll;
  }

 private:
  std::optional<RagdollJoint> ReadJoint(pugi::xml_node node, size_t index, std::string* error) {
    RagdollJoint joint;
    // Messages name the joint by its place, counted from 1, until its boneName is known.
    std::string where = fmt::format("<ragdollJoints> #{}", index + 1);
    bool hasName = false;
    for (pugi::xml_attribute a : node.attributes()) {
      if (std::strcmp(a.name(), "boneName") == 0) {
        joint.boneName = a.value();
        hasName = true;
      } else if (!IsXmlInfrastructure(a.name())) {
        Skip(fmt::format("line {}: {}: unknown attribute '{}' skipped", LineOf(node), where,
                         a.name()));
      }
    }
    // An empty name is refused just like a missing one.
    if (!hasName || joint.boneName.empty()) {
      return Fail(error, fmt::format("line {}: {} has no boneName", LineOf(node), where));
    }
    where = fmt::format("<ragdollJoints boneName=\"{}\">", joint.boneName);
    if (!CheckNoText(node, where, error)) return std::nullopt;
    for (pugi::xml_node child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      std::string name = child.name();
      // Stays true for an unknown element, so the loop goes on after skipping it.
      bool ok = true;
      if (name == "characterJointSettings") {
        ok = ReadRecord(child, where, joint.characterJointSettings, error);
      } else if (name == "boxColliderSettings") {
        ok = ReadRecord(child, where, joint.boxColliderSettings, error);
      } else if (name == "sphereColliderSettings") {
        ok = ReadRecord(child, where, joint.sphereColliderSettings, error);
      } else if (name == "capsuleColliderSettings") {
        ok = ReadRecord(child, where, joint.capsuleColliderSettings, error);
      } else if (name == "rigidbodySettings") {
        ok = ReadRecord(child, where, joint.rigidbodySettings, error);
      } else {
        Skip(fmt::format("line {}: {}: unknown element <{}> skipped", LineOf(child), where, name));
      }
      if (!ok) return std::nullopt;
    }
    return joint;
  }

  // Fills one optional record from the attributes of an element. The slot is set at the very end,
  // so a failure leaves it empty, and attributes that are absent keep the record's initial values.
  template <typename Record>
  bool ReadRecord(pugi::xml_node node, const std::string& where, std::optional<Record>& slot,
                  std::string* error) {
    std::string element = fmt::format("{} <{}>", where, node.name());
    // A filled slot means this joint already had the same element; a second one is an error rather
    // than a silent replacement.
    if (slot) {
      Fail(error, fmt::format("line {}: {} appears more than once", LineOf(node), element));
      return false;
    }
    // Values are held in attributes alone, so a child element or text inside is an error. Comments
    // do not count, as the parser left them out.
    if (node.first_child()) {
      Fail(error, fmt::format("line {}: {} must be empty", LineOf(node), element));
      return false;
    }
    Record record;
    // The rows point into `record`, so it may be moved into the slot only after the loop has
    // finished with them.
    std::vector<Field> fields = Fields(record);
    for (pugi::xml_attribute a : node.attributes()) {
      if (IsXmlInfrastructure(a.name())) continue;
      const Field* field = nullptr;
      for (const Field& f : fields) {
        if (std::strcmp(f.name, a.name()) == 0) field = &f;
      }
      if (!field) {
        Skip(fmt::format("line {}: {}: unknown attribute '{}' skipped", LineOf(node), element,
                         a.name()));
        continue;
      }
      if (field->text) {
        *field->text = a.value();
      } else if (field->number) {
        std::optional<float> v = MathHelper::ParseFloat(a.value());
        if (!v) {
          Fail(error, fmt::format("line {}: {}: attribute '{}' is not a number: \"{}\"",
                                  LineOf(node), element, a.name(), a.value()));
          return false;
        }
        *field->number = *v;
      } else {
        std::optional<int> v = MathHelper::ParseInt(a.value());
        if (!v) {
          Fail(error, fmt::format("line {}: {}: attribute '{}' is not a whole number: \"{}\"",
                                  LineOf(node), element, a.name(), a.value()));
          return false;
        }
        *field->integer = *v;
      }
    }
    slot = std::move(record);
    return true;
  }

  // Looks at direct children only; text deeper down is found when the element that holds it is
  // read. Indentation passes, since the parser does not keep it.
  bool CheckNoText(pugi::xml_node node, const std::string& where, std::string* error) {
    for (pugi::xml_node child : node.children()) {
      if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
        Fail(error, fmt::format("line {}: unexpected text in {}", LineOf(child), where));
        return false;
      }
    }
    return true;
  }

  size_t LineOf(ptrdiff_t offset) const {
    size_t line = 1;
    for (ptrdiff_t i = 0; i < offset && static_cast<size_t>(i) < bytes_.size(); ++i) {
      if (bytes_[static_cast<size_t>(i)] == '\n') ++line;
    }
    return line;
  }
  size_t LineOf(pugi::xml_node node) const { return LineOf(node.offset_debug()); }

  // What the text holds that no record has: left out, and said.
  void Skip(const std::string& message) {
    if (skipped_) skipped_->push_back(message);
  }

  // Returning nullopt_t lets functions with different optional results end with `return
  // Fail(...)`; those that return bool call it and then return false. A null `error` drops the
  // message.
  static std::nullopt_t Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return std::nullopt;
  }

  const std::vector<std::uint8_t>& bytes_;
  std::vector<std::string>* skipped_;
};

template <typename Record>
void WriteRecord(pugi::xml_node parent, const char* name, const std::optional<Record>& slot) {
  // An empty slot writes no element, so reading the text back leaves it empty again.
  if (!slot) return;
  // Fields needs a record it can point into for writing, and the slot is const, so the rows are
  // built over a copy.
  Record copy = *slot;
  pugi::xml_node node = parent.append_child(name);
  for (const Field& f : Fields(copy)) {
    pugi::xml_attribute a = node.append_attribute(f.name);
    if (f.text) {
      a.set_value(f.text->c_str());
    } else if (f.number) {
      a.set_value(MathHelper::FormatFloat(*f.number).c_str());
    } else {
      a.set_value(std::to_string(*f.integer).c_str());
    }
  }
}

// Collects what pugixml saves. The output may come in several pieces, so each one is appended to
// those before.
struct ByteWriter : pugi::xml_writer {
  std::vector<std::uint8_t> bytes;
  void write(const void* data, size_t size) override {
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + size);
  }
};

}  // namespace

// Decodes UTF-8 and keeps the low byte of each character: C3 A9 (U+00E9) becomes E9. Above U+00FF
// the higher bits are lost, so U+20AC becomes AC.
std::vector<std::uint8_t> XMLSerializer::StringToByteArray(const std::string& _s) {
  std::vector<std::uint8_t> out;
  out.reserve(_s.size());
  size_t i = 0;
  while (i < _s.size()) {
    auto b0 = static_cast<std::uint8_t>(_s[i]);
    // The leading bits of the first byte give the length of the sequence; 0 marks a byte that
    // cannot start one.
    size_t length = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3
                                                      : (b0 >> 3) == 0x1E ? 4 : 0;
    // A sequence cut off by the end of the string is invalid, and this test also keeps the loop
    // below inside it.
    bool valid = length > 0 && i + length <= _s.size();
    for (size_t k = 1; valid && k < length; ++k) {
      valid = (static_cast<std::uint8_t>(_s[i + k]) & 0xC0) == 0x80;
    }
    // A byte that is not part of valid UTF-8 passes through unchanged, so a lone E9 stays E9.
    // Moving on by one byte lets decoding resume at the next character.
    if (!valid) {
      out.push_back(b0);
      ++i;
      continue;
    }
    // The shift leaves the payload bits of the first byte: for length 2 the mask is 1F, so C3
    // gives 3, and the A9 after it completes E9.
    std::uint32_t code = length == 1 ? b0 : b0 & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      code = (code << 6) | (static_cast<std::uint8_t>(_s[i + k]) & 0x3F);
    }
    out.push_back(static_cast<std::uint8_t>(code & 0xFF));
    i += length;
  }
  return out;
}

// Bytes from 80 up become two UTF-8 bytes, E9 turning into C3 A9. This undoes StringToByteArray
// for valid text up to U+00FF.
std::string XMLSerializer::ByteArrayToString(const std::vector<std::uint8_t>& _b) {
  std::string out;
  out.reserve(_b.size());
  for (std::uint8_t b : _b) {
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
    } else {
      out.push_back(static_cast<char>(0xC0 | (b >> 6)));
      out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    }
  }
  return out;
}

std::optional<Ragdoll> XMLSerializer::ReadRagdoll(const std::string& _xml, std::string* _error,
                                                  std::vector<std::string>* _skipped) {
  // A byte-order mark that an editor put in front of a UTF-8 file is no part of the text.
  const std::string bom = "\xEF\xBB\xBF";
  // The mark must go before the conversion, which would otherwise turn it into a single FF in
  // front of the document.
  bool hasBom = _xml.compare(0, bom.size(), bom) == 0;
  // Kept in a local because Reader holds a reference to it, not a copy.
  std::vector<std::uint8_t> bytes = StringToByteArray(hasBom ? _xml.substr(bom.size()) : _xml);
  return Reader(bytes, _skipped).Read(_error);
}

std::string XMLSerializer::WriteRagdoll(const Ragdoll& _ragdoll) {
  pugi::xml_document doc;
  // Declared by hand so that the encoding named matches the one used in the save below; pugixml
  // adds its own declaration only when the document has none.
  pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "ISO-8859-1";
  pugi::xml_node root = doc.append_child("Ragdoll");
  for (const RagdollJoint& joint : _ragdoll.ragdollJoints) {
    pugi::xml_node node = root.append_child("ragdollJoints");
    node.append_attribute("boneName") = joint.boneName.c_str();
    WriteRecord(node, "characterJointSettings", joint.characterJointSettings);
    WriteRecord(node, "boxColliderSettings", joint.boxColliderSettings);
    WriteRecord(node, "sphereColliderSettings", joint.sphereColliderSettings);
    WriteRecord(node, "capsuleColliderSettings", joint.capsuleColliderSettings);
    WriteRecord(node, "rigidbodySettings", joint.rigidbodySettings);
  }
  ByteWriter writer;
  doc.save(writer, "  ", pugi::format_default, pugi::encoding_latin1);
  // The returned string is UTF-8 although its declaration names ISO-8859-1. ReadRagdoll takes it
  // back, as it does not go by the declaration.
  return ByteArrayToString(writer.bytes);
}

template <>
std::optional<Ragdoll> XMLSerializer::DeserializeObject<Ragdoll>(const std::string& _xml) {
  std::string error;
  std::vector<std::string> skipped;
  std::optional<Ragdoll> ragdoll = ReadRagdoll(_xml, &error, &skipped);
  // Skipped items are logged even when the read failed afterwards, since they may help to explain
  // the error.
  for (const std::string& s : skipped) engine::log::Warn("XMLSerializer: {}", s);
  if (!ragdoll) engine::log::Warn("XMLSerializer: cannot read a Ragdoll: {}", error);
  return ragdoll;
}

template <>
std::optional<std::string> XMLSerializer::SerializeObject<Ragdoll>(const Ragdoll& _obj) {
  // Turns an exception, such as a failed allocation, into an empty result, so the caller has one
  // kind of failure to handle.
  try {
    return WriteRagdoll(_obj);
  } catch (const std::exception& e) {
    engine::log::Warn("XMLSerializer: cannot write a Ragdoll: {}", e.what());
    return std::nullopt;
  }
}
