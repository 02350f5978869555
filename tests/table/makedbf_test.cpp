// The empty dBase III table file written from a list of field descriptors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeldFile.h"
#include "MakeDBF.h"
#include "TestFiles.h"

namespace {

// Rows of 16 bytes, so that a failed comparison points to the row and column where the files
// differ. The newline goes before a row, not after it, and is left out for the first.
std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Without this cast a byte from 0x80 up could be negative where char is signed, and the shift
    // below would index before the digits. 0xFE gives 15 and 14, printed as FE.
    const auto b = static_cast<unsigned char>(bytes[i]);
    text += (i % 16 == 0) ? (i ? "\n" : "") : " ";
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

// Low byte first: 255 gives FF 00, and 65505 (0xFFE1) gives E1 FF. The value must fit 16 bits,
// since higher bits would be lost in the cast.
std::string Le16(unsigned v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

std::string Le32(unsigned v) {
  return Le16(v & 0xFFFF) + Le16(v >> 16);
}

// The file bytes a definition should give, built from the values listed by
// hand in each case.
std::string ExpectedHeader(unsigned header_length, unsigned record_length) {
  // 4 + 4 + 2 + 2 + 20 = 32 bytes. The record count is zero, and the first four bytes are the same
  // for every definition, so the expected file does not depend on the day of the test.
  return std::string("\x03\x5F\x0C\x1C", 4) + Le32(0) + Le16(header_length) + Le16(record_length) +
         std::string(20, '\0');
}

// One descriptor takes 11 + 1 + 4 + 1 + 1 + 14 = 32 bytes, as much as the header before it. The
// caller passes the values as they should be stored: name in capitals, type letter raised, length
// and decimals already corrected.
std::string ExpectedDescriptor(const std::string& name,
                               char type,
                               unsigned displacement,
                               unsigned length,
                               unsigned decimals) {
  std::string name11 = name;
  // Pads a short name with NULs. A name of exactly 11 bytes fills the space and has no NUL after
  // it.
  name11.resize(11, '\0');
  return name11 + type + Le32(displacement) + static_cast<char>(length) +
         static_cast<char>(decimals) + std::string(14, '\0');
}

const std::string kTerminator = "\x0D";

struct FieldArgs {
  std::string name;
  char type;
  unsigned length;
  unsigned decimals;
};

// Runs the whole path from AddField to the bytes on disk. Lengths and decimals are narrowed to one
// byte on the way, so cases must keep them at 255 or less. The folder belongs to the caller and
// must live until the file has been read.
std::string WriteDefinition(const TempFolder& folder, const std::vector<FieldArgs>& fields) {
  tCreateDBF table;
  for (const auto& f : fields) {
    table.AddField(f.name, f.type, static_cast<std::uint8_t>(f.length),
                   static_cast<std::uint8_t>(f.decimals));
  }
  table.FileName = folder / "table.dbf";
  EXPECT_TRUE(table.WriteFile());
  return ReadBytes(table.FileName);
}

}  // namespace

TEST(MakeDbf, ScratchTableDefinitionWritesTheKnown65Bytes) {
  TempFolder folder;
  const std::string bytes = WriteDefinition(folder, {{"S", 'c', 254, 0}});
  // 32 bytes of header, 32 for the one field and the terminator make 65, stored as 41 00. The
  // record length is 1 + 254 = 255, stored as FF 00; the extra byte stands before the first field,
  // which is why displacements start at 1. The type given as 'c' is stored as 0x43, a capital C.
  const unsigned char expected[65] = {
      0x03, 0x5F, 0x0C, 0x1C, 0x00, 0x00, 0x00, 0x00, 0x41, 0x00, 0xFF, 0x00, 0, 0,   0,    0,    0,
      0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0, 0,   0,    0x53, 0,
      0,    0,    0,    0,    0,    0,    0,    0,    0,    0x43, 1,    0,    0, 0,   0xFE, 0x00, 0,
      0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0, 0x0D};
  // The length is passed because the bytes contain NULs, at which a plain C string would end.
  EXPECT_EQ(Hex(bytes), Hex(std::string(reinterpret_cast<const char*>(expected), 65)));
}

struct DefinitionCase {
  const char* what;
  std::vector<FieldArgs> fields;
  std::string expected;
};

TEST(MakeDbf, DefinitionsGiveTheirLayoutAndBytes) {
  // With n accepted fields the header length is 32 * n + 33, and the record length is 1 plus the
  // field lengths. Three fields give 129; A takes 10, DT is forced from 20 to 8 and F takes 1, so
  // the record is 20 and the displacements are 1, 11 and 19. A refused type leaves no descriptor
  // and adds no length, yet the file is still written. A field of length 0 does not move the next
  // one, so both fields named Z start at 1.
  const DefinitionCase cases[] = {
      {"no fields", {}, ExpectedHeader(33, 1) + kTerminator},
      {"every type refused: other letters, a digit, NUL, a letter outside a to z, "
       "a Cyrillic look-alike of c",
       {{"A", 'M', 10, 0},
        {"B", 'F', 10, 0},
        {"C", '1', 10, 0},
        {"D", '\0', 10, 0},
        {"E", 'x', 10, 0},
        {"F", '\xE4', 10, 0},
        {"G", "с"[0], 10, 0}},
       ExpectedHeader(33, 1) + kTerminator},
      {"three fields of 10, D given 20, 1",
       {{"A", 'C', 10, 0}, {"dt", 'd', 20, 0}, {"F", 'l', 1, 0}},
       ExpectedHeader(129, 20) + ExpectedDescriptor("A", 'C', 1, 10, 0) +
           ExpectedDescriptor("DT", 'D', 11, 8, 0) + ExpectedDescriptor("F", 'L', 19, 1, 0) +
           kTerminator},
      {"decimals kept for N only; L keeps its length",
       {{"SUM", 'n', 10, 2}, {"NAME", 'C', 5, 2}, {"OK", 'L', 5, 3}},
       ExpectedHeader(129, 21) + ExpectedDescriptor("SUM", 'N', 1, 10, 2) +
           ExpectedDescriptor("NAME", 'C', 11, 5, 0) + ExpectedDescriptor("OK", 'L', 16, 5, 0) +
           kTerminator},
      {"no checks of length, decimals or repeated names",
       {{"Z", 'N', 0, 5}, {"Z", 'C', 3, 0}},
       ExpectedHeader(97, 4) + ExpectedDescriptor("Z", 'N', 1, 0, 5) +
           ExpectedDescriptor("Z", 'C', 1, 3, 0) + kTerminator},
      {"names: case, bytes outside a to z, exactly 11 bytes, empty, longer than 11",
       {{"MixEd_1", 'C', 1, 0},
        {"Имя№9", 'C', 1, 0},
        {"abcdefghijk", 'C', 1, 0},
        {"", 'C', 1, 0},
        {"LongerThan11Bytes", 'C', 1, 0}},
       ExpectedHeader(193, 6) + ExpectedDescriptor("MIXED_1", 'C', 1, 1, 0) +
           ExpectedDescriptor("Имя№9", 'C', 2, 1, 0) +
           ExpectedDescriptor("ABCDEFGHIJK", 'C', 3, 1, 0) + ExpectedDescriptor("", 'C', 4, 1, 0) +
           ExpectedDescriptor("LONGERTHAN1", 'C', 5, 1, 0) + kTerminator},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, so no file of an earlier case can be read by mistake.
    TempFolder folder;
    EXPECT_EQ(Hex(WriteDefinition(folder, c.fields)), Hex(c.expected));
  }
}

TEST(MakeDbf, LayoutIsUnsetUntilComputed) {
  tCreateDBF table;
  EXPECT_EQ(table.HeaderLength, 0);
  EXPECT_EQ(table.RecordLength, 0);
  table.AddField("A", 'C', 10, 0);
  table.AddField("B", 'D', 20, 0);
  table.AddField("C", 'L', 1, 0);
  // The layout can be computed without writing a file; no FileName is set here.
  table.CalcLayout();
  EXPECT_EQ(table.HeaderLength, 129);
  EXPECT_EQ(table.RecordLength, 20);
  ASSERT_EQ(table.Fields.size(), 3u);
  EXPECT_EQ(table.Fields[0].Displacement, 1u);
  EXPECT_EQ(table.Fields[1].Displacement, 11u);
  EXPECT_EQ(table.Fields[2].Displacement, 19u);
  // The corrected length of a D field is stored in the field list itself, so the layout and the
  // descriptor agree on 8.
  EXPECT_EQ(table.Fields[1].Length, 8);
}

// 32 * 2046 + 33 = 65505 still fits the 16-bit header length; 1 + 65534 is the
// largest 16-bit record length.
TEST(MakeDbf, FormatLimitsAreTheLastWritableDefinitions) {
  struct LimitCase {
    const char* what;
    size_t fields;
    unsigned length;  // of every field but the last
    unsigned last_length;
    bool writable;
    size_t file_size;
  };
  // 2047 fields would need 32 * 2047 + 33 = 65537 bytes of header, beyond 16 bits. For records,
  // 256 * 255 + 254 = 65534 and the leading byte make 65535, the largest value; a last field of
  // 255 makes it 65536. These 257 fields need a header of just 8257 bytes, so each pair of cases
  // tests one limit alone.
  const LimitCase cases[] = {
      {"2046 fields", 2046, 1, 1, true, 65505},
      {"2047 fields", 2047, 1, 1, false, 0},
      {"65534 bytes of fields", 257, 255, 254, true, 32 * 257 + 33},
      {"65535 bytes of fields", 257, 255, 255, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    tCreateDBF table;
    for (size_t i = 0; i < c.fields; ++i) {
      // The last field alone gets last_length, which moves the total by a single byte. The
      // repeated name does no harm, as names are not compared.
      table.AddField("F", 'C',
                     static_cast<std::uint8_t>(i + 1 < c.fields ? c.length : c.last_length), 0);
    }
    table.FileName = folder / "limits.dbf";
    // The earlier content shows whether a refused definition had already opened and emptied the
    // file.
    WriteBytes(table.FileName, "earlier");
    EXPECT_EQ(table.WriteFile(), c.writable);
    const std::string bytes = ReadBytes(table.FileName);
    if (c.writable) {
      EXPECT_EQ(bytes.size(), c.file_size);
      EXPECT_EQ(bytes.back(), '\x0D');
    } else {
      EXPECT_EQ(bytes, "earlier") << "a refused definition touches no file";
    }
  }
}

TEST(MakeDbf, ExistingFileIsReplaced) {
  TempFolder folder;
  const std::string path = folder / "vorta.dat";
  // Longer than the new file on purpose: if the old content were overwritten without being cut,
  // the size would stay 1000 instead of 65.
  WriteBytes(path, std::string(1000, 'x'));
  tCreateDBF table;
  table.AddField("S", 'c', 254, 0);
  table.FileName = path;
  EXPECT_TRUE(table.WriteFile());
  const std::string bytes = ReadBytes(path);
  EXPECT_EQ(bytes.size(), 65u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x03\x5F\x0C\x1C", 4));
  EXPECT_EQ(bytes.back(), '\x0D') << "no end-of-file byte follows the terminator";
}

TEST(MakeDbf, FilesThatCannotBeWrittenGiveFalseAndRaiseNothing) {
  TempFolder folder;
  tCreateDBF table;
  table.AddField("S", 'C', 254, 0);

  // The folder in this path does not exist, and the write must not create it to succeed.
  table.FileName = folder / "missing\\vorta.dat";
  bool written = true;
  EXPECT_NO_THROW(written = table.WriteFile());
  EXPECT_FALSE(written) << "folder missing";
  EXPECT_FALSE(PathExists(table.FileName));
  EXPECT_FALSE(PathExists(folder / "missing"));

  table.FileName = "";
  EXPECT_FALSE(table.WriteFile()) << "empty file name";

  table.FileName = folder.Path();
  EXPECT_FALSE(table.WriteFile()) << "a folder at the path";

  table.FileName = folder / "held.dat";
  WriteBytes(table.FileName, "kept as it was");
  {
    // Opening for writing fails while this object lives, so the old content must survive. The
    // block releases the file before it is read back.
    HeldFile held(table.FileName);
    EXPECT_NO_THROW(written = table.WriteFile());
    EXPECT_FALSE(written) << "held by another process that denies writing";
  }
  EXPECT_EQ(ReadBytes(table.FileName), "kept as it was");
}

TEST(MakeDbf, WritingDeniesOthersNeitherReadNorWrite) {
  TempFolder folder;
  const std::string path = folder / "shared.dat";
  // The file must exist first, because both handles below are opened with OPEN_EXISTING.
  WriteBytes(path, "");
  // Handles already open elsewhere that share read and write: an open that
  // denied either would fail with a sharing violation.
  HANDLE reader = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  tCreateDBF table;
  table.AddField("S", 'C', 254, 0);
  table.FileName = path;
  // Both handles must still be open here; closed any earlier, they would no longer test the
  // sharing.
  EXPECT_TRUE(table.WriteFile());
  CloseHandle(reader);
  CloseHandle(writer);
  EXPECT_EQ(ReadBytes(path).size(), 65u);
}
