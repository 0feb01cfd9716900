#pragma once
// Conversion between the ragdoll description records and their XML text. The text is handled
// as single-byte Latin-1: each character keeps only its low 8 bits, so characters outside
// Latin-1 do not survive a round trip. Numbers are always written and read with a decimal point.
#include "gameplay/Ragdoll.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class XMLSerializer {
 public:
  // Reads a T from the text; on any failure logs a warning and returns none.
  template <typename T>
  static std::optional<T> DeserializeObject(const std::string& _xml);

  // Writes the object as XML ("ISO-8859-1" declared); on failure logs a warning and returns none.
  template <typename T>
  static std::optional<std::string> SerializeObject(const T& _obj);

  // Game strings are UTF-8: one byte per character, the character's low 8 bits. A byte that
  // does not start a valid UTF-8 sequence is taken as it is (text that already is Latin-1).
  static std::vector<std::uint8_t> StringToByteArray(const std::string& _s);
  // One character per byte, with the byte's value as its code (returned as UTF-8).
  static std::string ByteArrayToString(const std::vector<std::uint8_t>& _b);

  // The reader and writer behind the two templates. The reader names the element, bone and
  // attribute of the first problem (with its line) in _error: text that is not XML, another
  // document element, repeated elements, numbers that are not numbers. Unknown elements and
  // attributes (another tool's additions) are left out, each named in _skipped.
  static std::optional<Ragdoll> ReadRagdoll(const std::string& _xml, std::string* _error,
                                            std::vector<std::string>* _skipped = nullptr);
  static std::string WriteRagdoll(const Ragdoll& _ragdoll);
};

template <>
std::optional<Ragdoll> XMLSerializer::DeserializeObject<Ragdoll>(const std::string& _xml);
template <>
std::optional<std::string> XMLSerializer::SerializeObject<Ragdoll>(const Ragdoll& _obj);
