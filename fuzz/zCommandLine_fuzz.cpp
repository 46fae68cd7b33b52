// The command line: one argument per line made the current command line and read as the engine
// reads it (the options it looks for, the language of "-loc", the number of "-tam=", the shader
// defines of "-D"), and the whole input split into arguments as data command lines are.
#include "zFuzzSupport.h"

#include "common/core/zCommandLine.h"
#include "common/core/zTextUtils.h"
#include "common/files/zPreprocessorContext.h"
#include "engine/app/zLanguage.h"
#include "platform/process/zsysSpawn.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  zsys::SplitCommandLine(text);

  std::vector<std::string> arguments;
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    arguments.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  std::vector<const zCharA*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());

  zCCommandLine commandLine;
  commandLine.Init(zUInt32(argv.size()), argv.data());
  for (zUInt32 i = 0; i <= commandLine.GetCount(); ++i) {
    const zCharA* argument = commandLine.Argument(i);
    if (argument[0] == '-' && argument[1] == 'D') {
      zSPreprocessorContext context;
      zAddCommandLineDefine(zCStringView::FromSz(argument + 2), context);
    }
  }
  if (const zCharA* mask = commandLine.FindPrefix("-tam=")) {
    long long value = 0;
    zSScanf(mask, "%lld", &value);
  }
  for (const zCharA* option : {"-pt=", "-dev", "-demo", "-override@"}) commandLine.HasOption(option);
  const zUInt32 language = zGetCurrentLanguage();
  zInitLocalCurrentLanguage(true);
  zSetCurrentLanguage(language);
  return 0;
}
