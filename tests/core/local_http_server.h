#pragma once
// A static web server for a folder on 127.0.0.1 (python's http.server on a
// port the system picks), for the information windows' tests.
#include <filesystem>

#include "python_server.h"

namespace veltara::test_support {

class LocalServer : public veltara::testing::PythonServer {
public:
    explicit LocalServer(const std::filesystem::path& folder)
        : PythonServer("import functools,http.server,sys\n"
                       "h=functools.partial(http.server.SimpleHTTPRequestHandler,directory=sys.argv[1])\n"
                       "s=http.server.ThreadingHTTPServer(('127.0.0.1',0),h)\n"
                       "print(s.server_address[1],flush=True)\n"
                       "s.serve_forever()\n",
                       {folder.string()}) {}
};

}  // namespace veltara::test_support
