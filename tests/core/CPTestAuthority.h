// What the loopback servers of the tests share: a test certificate
// authority made by openssl with a server certificate for 127.0.0.1, the
// reading of the files they leave (CPReadTextFile), and a bounded wait for them.
#pragma once

#include "tests/core/CPFileTestSupport.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

// Waits for a condition, giving up after about ten seconds (the result says which).
template <class F>
bool CPTestWaitFor(F condition)
{
    for (int i = 0; i < 400; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return condition();
}

// ca.pem, server.pem and server.key in folder; false when openssl failed.
inline bool CPMakeTestAuthority(const std::filesystem::path& folder)
{
    const std::string make =
        "cd '" + folder.string() + "' && openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 "
        "-subj '/CN=Quillmont test CA' >/dev/null 2>&1 && "
        "openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr -subj '/CN=127.0.0.1' "
        ">/dev/null 2>&1 && printf 'subjectAltName=IP:127.0.0.1\\n' > san.ext && "
        "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 2 "
        "-extfile san.ext >/dev/null 2>&1";
    return std::system(make.c_str()) == 0;
}
