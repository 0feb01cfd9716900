// HTTPS verifies the peer: a server with a self-signed certificate is refused.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>

#include "engine/net/HttpClient.h"

namespace fs = std::filesystem;

// Serves HTTPS on the loopback address with a freshly made self-signed certificate, sends one
// request through engine::net::Perform and expects the client to give up before the handler runs.
// The key and certificate lie in a temporary directory named after the process id, so test
// processes running side by side do not overwrite one another's.
TEST(HttpClient, HttpsRefusesASelfSignedPeer) {
  fs::path dir = fs::temp_directory_path() / ("zd-tls-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string cert = (dir / "cert.pem").string();
  std::string key = (dir / "key.pem").string();
  std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout '" + key +
                    "' -out '" + cert + "' >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "openssl is not available to make a certificate";

  httplib::SSLServer server(cert.c_str(), key.c_str());
  ASSERT_TRUE(server.is_valid());
  bool reached = false;
  server.Get("/", [&](const httplib::Request&, httplib::Response& res) {
    reached = true;
    res.set_content("secret", "text/plain");
  });
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });

  engine::net::HttpRequest req;
  req.url = "https://127.0.0.1:" + std::to_string(port) + "/";
  req.timeout = std::chrono::milliseconds(5000);
  engine::net::HttpResponse r = engine::net::Perform(req);

  // listen_after_bind blocks until the server stops, so joining before stop would hang.
  server.stop();
  serving.join();
  fs::remove_all(dir);

  // The error must mention the certificate, so a timeout cannot pass as a refusal.
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.body.empty());
  EXPECT_NE(r.error.find("certificate"), std::string::npos) << r.error;
  EXPECT_FALSE(reached);
}
