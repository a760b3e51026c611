// The review page: formulas from the command line's words, a file or
// standard input, read through the module as a batch and written into HTML
// as they are read, with the bank's recordings of their clips when one is
// given. A batch longer than a page holds becomes pages and their index.
#include <windows.h>

#include <algorithm>
#include <memory>
#include <set>

#include "host/module.h"
#include "reader/bank/audition.h"
#include "reader/bank/script.h"
#include "reader/bank/clip_recordings.h"
#include "reader/driver/batch_run.h"
#include "reader/driver/commands.h"
#include "reader/driver/console.h"
#include "reader/driver/input_text.h"
#include "reader/driver/speaking.h"
#include "reader/driver/statuses.h"
#include "reader/module/module_loader.h"
#include "reader/output/review_page.h"
#include "reader/text/text.h"

namespace speak {

namespace {

// The pages' files are written in pieces of about this size.
constexpr std::size_t kWritePiece = 1 << 16;

// "chapter3.xml" of "books\chapter3.xml" or "books/chapter3.xml".
std::u16string FileName(const std::u16string& path) {
  const std::size_t slash = path.find_last_of(u"\\/");
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

std::u16string Folder(const std::u16string& path) {
  const std::size_t slash = path.find_last_of(u"\\/");
  return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
}

std::u16string Stem(const std::u16string& name) {
  const std::size_t dot = name.rfind(u'.');
  return dot == std::u16string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The full path of a file, as the system resolves it from the working
// folder: two files of one name in two folders are two batches, however
// each was named on the command line.
std::u16string FullPath(const std::u16string& path) {
  const std::wstring wide = ToWide(path);
  const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (needed == 0)
    return path;
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed)
    return path;
  full.resize(length);
  return FromWide(full);
}

// The page is named after the formulas' file, or after itself. A page
// written again from the same file is the same batch, and the browser finds
// its verdicts.
PageSettings SettingsOf(const Options& options) {
  PageSettings settings;
  settings.pageName = FileName(*options.html);
  settings.title = options.file ? FileName(*options.file) : settings.pageName;
  if (options.file) {
    settings.file = *options.file;
    settings.fileIdentity = FullPath(*options.file);
  }
  settings.legacyBatch = Stem(settings.title);
  settings.gapMilliseconds = options.audition.gapMilliseconds;
  return settings;
}

// What a module speaks: the proposed bank when its inventory holds a clip
// that only that bank has (a new clip of the recording script), else the
// host's bank; "other" when the probes break the protocol.
std::u16string KindOf(const LoadedModule& module) {
  try {
    const std::vector<std::u16string> names = InventoryNames(InventoryOf(Options(), module));
    const bool proposed = std::any_of(names.begin(), names.end(), [](const std::u16string& name) {
      const std::optional<ClipWords> words = RecordingScript::Spanish().WordsOf(name);
      return words && words->proposed;
    });
    return proposed ? u"extended" : u"standard";
  } catch (const ProtocolError&) {
    return u"other";
  }
}

// A module as a compare page names it: by what it speaks, which the
// reviewers judge, so that their verdicts follow "estándar" and "ampliado"
// whichever is given first and wherever the files are; a module that speaks
// neither bank by its file's name. Two of one name: the second is told
// apart by " (2)".
std::vector<PageModule> ModulesOf(const Options& options, const LoadedModule& first,
                                  const LoadedModule& second) {
  const std::u16string files[2] = {
      options.module ? *options.module : FileName(FromWide(DefaultModulePath())), *options.compare};
  const LoadedModule* modules[2] = {&first, &second};
  std::vector<PageModule> named;
  for (int side = 0; side < 2; ++side) {
    PageModule module;
    module.kind = KindOf(*modules[side]);
    module.file = files[side];
    module.id = module.kind == u"standard"   ? u"est\u00e1ndar"
                : module.kind == u"extended" ? u"ampliado"
                                             : FileName(module.file);
    if (side > 0 && module.id == named.front().id)
      module.id += u" (2)";
    named.push_back(module);
  }
  return named;
}

// The pages as files. Each is written into a file of its own beside its
// place and put in its place only when the whole batch is written, so that
// a run that fails or is refused leaves what was there before, and no page
// is ever half written.
class PageFolder : public PageFiles {
 public:
  PageFolder(const std::u16string& path, const std::optional<std::u16string>& bank)
      : path_(path), folder_(Folder(path)), name_(FileName(path)) {
    if (IsFolder(path))
      throw WriteError{"cannot write " + Utf8(path) + ": it is a folder"};
    if (bank)
      bank_ = std::make_unique<RecordingBank>(*bank);
  }
  ~PageFolder() override {
    CloseFile();
    for (const std::u16string& written : written_)
      DeleteFileW(ToWide(written).c_str());
  }
  PageFolder(const PageFolder&) = delete;
  PageFolder& operator=(const PageFolder&) = delete;

  void Open(std::size_t page) override {
    const std::u16string temporary = Temporary(page);
    file_ = CreateFileW(ToWide(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file_ == INVALID_HANDLE_VALUE)
      Failed(GetLastError());
    written_.push_back(temporary);
  }

  void Write(std::string_view bytes) override {
    held_ += bytes;
    if (held_.size() >= kWritePiece)
      WriteHeld();
  }

  void Close() override {
    WriteHeld();
    if (!CloseFile())
      Failed(GetLastError());
  }

  const ClipRecordings* Recordings(const std::vector<std::u16string>& clips) override {
    if (!bank_)
      return nullptr;
    recordings_ = ReadRecordings(clips, *bank_);
    for (const std::string& problem : recordings_.problems) {
      if (told_.insert(problem).second)
        Console::Error("speak: " + problem + ", marked missing on the page\n");
    }
    return &recordings_.files;
  }

  // Every page in its place: the only one at the path given, or the pages
  // beside it as "review-1.html", ... and their index at the path.
  void PutInPlace(std::size_t pages) {
    for (std::size_t page = pages > 1 ? 0 : 1; page <= pages; ++page) {
      const std::u16string place =
          page == 1 && pages == 1 ? path_ : folder_ + PageFileName(name_, page);
      if (!MoveFileExW(ToWide(Temporary(page)).c_str(), ToWide(place).c_str(),
                       MOVEFILE_REPLACE_EXISTING)) {
        Failed(GetLastError(), place);
      }
    }
    written_.clear();
  }

 private:
  std::u16string Temporary(std::size_t page) const {
    return path_ + u"." + Utf16(std::to_string(page)) + u".partial";
  }

  [[noreturn]] void Failed(DWORD error) const { Failed(error, path_); }
  [[noreturn]] void Failed(DWORD error, const std::u16string& place) const {
    throw WriteError{"cannot write " + Utf8(place) + " (" +
                     host::SystemMessage(error, ToWide(place)) + ")"};
  }

  void WriteHeld() {
    std::size_t done = 0;
    while (done < held_.size()) {
      DWORD written = 0;
      if (!WriteFile(file_, held_.data() + done, static_cast<DWORD>(held_.size() - done), &written,
                     nullptr) ||
          written == 0) {
        const DWORD error = GetLastError();
        Failed(error != 0 ? error : ERROR_WRITE_FAULT);
      }
      done += written;
    }
    held_.clear();
  }

  bool CloseFile() {
    if (file_ == INVALID_HANDLE_VALUE)
      return true;
    const bool closed = CloseHandle(file_) != 0;
    file_ = INVALID_HANDLE_VALUE;
    return closed;
  }

  std::u16string path_;
  std::u16string folder_;
  std::u16string name_;
  std::unique_ptr<RecordingBank> bank_;
  HANDLE file_ = INVALID_HANDLE_VALUE;
  std::string held_;
  std::vector<std::u16string> written_;  // not yet in their places
  BankRecordings recordings_;
  std::set<std::string> told_;  // the bank's problems said so far
};

int ReadFormulas(const Options& options, const LoadedModule& module, const LoadedModule* compared,
                 ReviewPage& page) {
  if (options.FromSource()) {
    InputSource input(options);
    return SpeakInput(options, module, input, &page, compared);
  }
  return SpeakText(options, module, Utf8(JoinWords(options.formulaWords)), &page, compared);
}

std::string Written(const std::u16string& path, const ReviewPage& page) {
  if (page.PageCount() <= 1)
    return Utf8(path);
  const std::u16string name = FileName(path);
  return Utf8(path) + " (the index of " + std::to_string(page.PageCount()) + " pages, " +
         Utf8(PageFileName(name, 1)) + " to " + Utf8(PageFileName(name, page.PageCount())) + ")";
}

}  // namespace

int WritePage(const Options& options, const LoadedModule& module) {
  // The second module is loaded as the first: a file that is not a module
  // of the host's, or lacks an export, ends the run before anything is
  // written.
  std::unique_ptr<LoadedModule> compared;
  PageSettings settings = SettingsOf(options);
  if (options.compare) {
    compared = std::make_unique<LoadedModule>(ToWide(*options.compare));
    settings.modules = ModulesOf(options, module, *compared);
  }
  PageFolder files(*options.html, options.clips);
  ReviewPage page(settings, files);
  const int status = ReadFormulas(options, module, compared.get(), page);
  if (page.FormulaCount() == 0 && status != kSuccess)
    return status;  // the input was refused whole
  page.Finish();
  files.PutInPlace(page.PageCount());
  std::string summary = Counted(page.FormulaCount(), "formula") + " (" +
                        std::to_string(page.RefusedCount()) + " refused), " +
                        Counted(page.ClipCount(), "clip");
  if (options.clips)
    summary += ", " + std::to_string(page.MissingCount()) + " missing from " + Utf8(*options.clips);
  for (const PageModule& side : settings.modules)
    summary += (&side == &settings.modules.front() ? "; read through " : " and ") + Utf8(side.id) +
               " (" + Utf8(side.file) + ")";
  Console::Out("wrote " + Written(*options.html, page) + ": " + summary + "\n");
  return status;
}

}  // namespace speak
