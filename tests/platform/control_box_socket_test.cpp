// The control box's local socket: an outside adapter or script plugs the box in, switches
// inputs and reads the lamp, and every kit hears it as it hears a box; bad lines are
// answered with an error and change nothing; the README's example line works with socat.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include <chrono>
#include <optional>

#include "platform/control_box.h"
#include "platform/control_box_simulated.h"
#include "platform/control_box_socket.h"
#include "support/control_box_client.h"
#include "support/run_tool.h"
#include "support/temp_home.h"

namespace {

namespace box = platform::control_box;

// One interface kit and, once asked for, one socket client, both in this process. The kit is
// opened before any box is there, so a box attached through the socket reaches it as a signal, and
// `heard` keeps the signals in order of arrival.
class Box_Socket_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override {
        Temp_Home_Test::SetUp();
        // The socket file lies in this directory, so the directory has to be there before the kit
        // is made and opened.
        std::filesystem::create_directories(runtime_dir());
        kit = box::create_interface_kit();
        QObject::connect(kit.get(), &box::Interface_Kit::attach,
                         [this] { heard.push_back("attach"); });
        QObject::connect(kit.get(), &box::Interface_Kit::detach,
                         [this] { heard.push_back("detach"); });
        QObject::connect(kit.get(), &box::Interface_Kit::input_change, [this](int32_t i, bool s) {
            heard.push_back("input " + std::to_string(i) + (s ? " on" : " off"));
        });
        // 0 takes a box of whatever serial number, which lets the test attach number 1234.
        kit->open(0);
    }
    // Takes things down in reverse: the client hangs up, the kit and its handlers go, and the
    // socket closes before the base class clears up.
    void TearDown() override {
        client.reset();
        kit.reset();
        box::socket::close();
        Temp_Home_Test::TearDown();
    }

    // Returns void because ASSERT_TRUE needs it; a failure leaves this helper, not the test that
    // called it.
    void connect_client() {
        client.emplace(box::socket::path());
        ASSERT_TRUE(client->connected());
    }

    // Sends a line and waits (letting the program's events run) for the answer line.
    std::string ask(const std::string& line) { return client->ask(line); }

    std::unique_ptr<box::Interface_Kit> kit;
    std::vector<std::string> heard;
    std::optional<test_support::Control_Box_Client> client;
};

TEST_F(Box_Socket_Test, AScriptPlugsTheBoxInSwitchesInputsAndReadsTheLamp) {
    EXPECT_EQ(box::socket::path(), runtime_dir() / "kestrova-control-box");
    ASSERT_TRUE(std::filesystem::exists(box::socket::path()));
    connect_client();
    EXPECT_EQ(ask("attach 1234"), "ok");
    EXPECT_TRUE(kit->attached());
    EXPECT_EQ(kit->serial_number(), 1234);
    EXPECT_EQ(ask("input 5 1"), "ok");
    EXPECT_TRUE(kit->input_state(5));
    // One digit for each input, input 0 leftmost, so input 5 alone gives 00000100.
    EXPECT_EQ(ask("inputs"), "inputs 00000100");
    kit->set_output_state(0, true);  // the program lights the lamp
    EXPECT_EQ(ask("outputs"), "outputs 10000000");
    EXPECT_EQ(ask("detach"), "ok");
    EXPECT_FALSE(kit->attached());
    EXPECT_EQ(heard, (std::vector<std::string>{"attach", "input 5 on", "detach"}));
}

TEST_F(Box_Socket_Test, BadLinesAreAnsweredWithAnErrorAndChangeNothing) {
    connect_client();
    EXPECT_EQ(ask("attach"), "ok");
    // Inputs run from 0 to 7 and a state is 0 or 1, so "8 1" and "2 7" each miss by one field. The
    // rest are a word for a number, a negative serial number, an unknown command and a known one
    // with extra text.
    for (const char* line :
         {"input 8 1", "input 2 7", "input x 1", "attach -3", "lamp on", "inputs now"}) {
        EXPECT_TRUE(ask(line).starts_with("error ")) << line;
    }
    EXPECT_EQ(ask("inputs"), "inputs 00000000");
    EXPECT_EQ(heard, std::vector<std::string>{"attach"});
}

TEST_F(Box_Socket_Test, TheReadmeExampleWorksWithSocat) {
    if (!test_support::tool_available("socat")) GTEST_SKIP() << "socat is not installed";
    QProcess socat;
    socat.start("sh", {"-c", "printf 'attach\\ninput 2 1\\noutputs\\n' | socat - UNIX-CONNECT:\"" +
                                 QString::fromStdString(box::socket::path().string()) + "\""});
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // This process's event loop serves the socket, so simply waiting for socat would leave it
    // without answers. Each round runs the events and then waits at most 5 ms, for 10 seconds in
    // all.
    while (socat.state() != QProcess::NotRunning && std::chrono::steady_clock::now() < until) {
        QCoreApplication::processEvents();
        socat.waitForFinished(5);
    }
    QCoreApplication::processEvents();
    // Three lines sent, three answers back, in order; the outputs are all off because nothing has
    // lit the lamp.
    EXPECT_EQ(socat.readAllStandardOutput().toStdString(), "ok\nok\noutputs 00000000\n");
    EXPECT_TRUE(kit->input_state(2));
}

}  // namespace
