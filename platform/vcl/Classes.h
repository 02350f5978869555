// The class library's object model: objects, owned components, events, and the
// string list.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct FileIdentity;

class TObject {
 public:
  virtual ~TObject() = default;
};

// A component has a name (as its form description knows it) and an owner. The
// owner holds it by value and knows it by name (FindComponent); a component
// leaves its owner's list when it is destroyed.
class TComponent : public TObject {
 public:
  TComponent(TComponent* owner, std::string name);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;
  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  // The owned components in the order they were created.
  const std::vector<TComponent*>& Components() const { return components_; }
  // The owned component of that name (case-insensitive, a to z), or nullptr.
  TComponent* FindComponent(const std::string& name) const;

 private:
  TComponent* owner_;
  std::string name_;
  std::vector<TComponent*> components_;
};

using TNotifyEvent = std::function<void(TObject* sender)>;

// An ordered list of 8-bit text lines. The lines are kept in one piece of
// text with the place of each, so that a list loaded from a large file takes
// little more memory than the file's text; a line is handed out as a copy.
class TStringList : public TObject {
 public:
  // Reads the file whole, opened read-only while others may read but not
  // write it, and splits it into lines: the text ends at its first NUL byte;
  // CR, LF and CR LF each end a line; a final line end adds no empty line.
  // Raises EFOpenError("Cannot open file <path>") when it cannot be opened.
  // `read`, when given, receives the identity of the file that was read.
  void LoadFromFile(const std::string& path, FileIdentity* read = nullptr);
  // Replaces the lines with those of `text`, split by the same rules.
  void SetText(std::string text);
  int Count() const { return static_cast<int>(lines_.size()); }
  // Raises std::out_of_range for an index outside the list.
  std::string operator[](int index) const;
  void Add(const std::string& line);
  void Clear();

 private:
  struct Line {
    size_t offset;
    size_t length;
  };
  std::string text_;
  std::vector<Line> lines_;
};
