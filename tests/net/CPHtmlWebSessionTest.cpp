// The web client's session against the local HTTPS stub (what goes out on
// the wire, what comes back) and its form, address and cookie rules.
#include "net/http/CPHtmlWebSession.h"

#include "core/CPPString.h"
#include "net/http/CPHtmlWebPage.h"
#include "platform/CPHttpTransfer.h"
#include "tests/app/QLMHttpsStub.h"
#include "tests/core/CPScopedLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CPHtmlWebSessionTest {

namespace {

// CPPStringView takes the length from the Pascal string itself, so the copy has the stored bytes
// and comparisons with std::string include the length.
std::string Text(ConstStringPtr p) { return std::string(CPPStringView(p)); }
// Goes through c_str(), so the text ends at the first zero byte; names with an embedded zero
// cannot be built with it.
CPPString P(const std::string& s) { return CPPString(s.c_str()); }

std::string Bytes(Handle h) { return h == nullptr ? std::string("<none>") : std::string(*h, CPGetHandleSize(h)); }

// The defaults describe a cookie without a domain, which matches whatever host is asked, at path
// "/" and without the secure mark. Version and maximum age are not set here and keep what
// CPHtmlCookie gives them.
CPHtmlCookie Cookie(const std::string& name, const std::string& value, const std::string& domain = "",
                    const std::string& path = "/", bool secure = false)
{
    CPHtmlCookie c;
    CPSetPString(c.name, name);
    CPSetPString(c.value, value);
    CPSetPString(c.domain, domain);
    CPSetPString(c.path, path);
    c.secure = secure;
    return c;
}

class WebSessionStub : public qlm_stub::QLMHttpsStub {
protected:
    // A GET through a session that trusts the stub's authority.
    bool Get(CPHtmlWebSession& session, const std::string& path, std::string& body)
    {
        // The authority is set on the session itself, so a test that calls HttpGet, GetPage or
        // PostPage directly must set it first. The test of untrusted servers relies on this and
        // avoids the helper.
        session.SetTrustedAuthority(CA());
        CPStackHandle data;
        const bool ok = session.HttpGet(P(Base() + path), data.GetHandleRef());
        // A failed request empties body. Tests pass the same string to several calls, and an
        // earlier answer left in it could satisfy a later check.
        body = ok ? Bytes(data.GetHandle()) : std::string();
        return ok;
    }
};

// The page of a parsed text.
void Load(CPHtmlWebPage& page, const std::string& html, const std::string& url = "https://h/a/b/page.html")
{
    // This session has sent nothing and just fills the first argument of SetContent. The address
    // that relative links resolve against is the one passed as url.
    CPHtmlWebSession none;
    page.SetContent(none, P(url), CPNewHandleWithData(html.data(), uint32_t(html.size())));
    // A fatal assertion leaves the helper, not the test that called it, and it needs a function
    // returning void; that is why the page is an argument and not the result.
    ASSERT_TRUE(page.Parse());
}

std::string FormBody(const CPHtmlWebSession& session)
{
    // A Str255 holds at most 255 bytes, so a longer form body arrives here cut. BuildFormBody is
    // the one to use when "no body" must show as null.
    Str255 body;
    session.GetFormBodyText(body);
    return Text(body);
}

} // namespace

TEST_F(WebSessionStub, AGetSendsTheInputsAsItsQueryAndKeepsTheFieldsAsSent)
{
    CPHtmlWebSession session;
    // For a GET the inputs become the query; the same call before PostPage fills the request body
    // instead.
    session.AddInput(P("a"), P("b"));
    std::string echo;
    ASSERT_TRUE(Get(session, "echo?x=1", echo));
    // The '?' goes in whenever the address does not end with one.
    EXPECT_EQ(Requests(), "/echo?x=1?a=b\n");
    // The stub's echo is the request line ended by CR LF, then the header fields as "name: value"
    // ended by LF alone, then an empty line. The substr calls in this test depend on that mix of
    // line ends.
    EXPECT_EQ(echo.substr(0, echo.find("\r\n")), "GET /echo?x=1?a=b HTTP/1.1");
    // After the request the session's address is the one really asked for, with the inputs joined
    // to it, and no longer the one passed to HttpGet.
    EXPECT_EQ(Text(session.GetURL()), Base() + "echo?x=1?a=b");

    // The properties are the request's header fields in the order sent,
    // which is the order the stub received them in.
    CPArray_T<CPHtmlPageProp> props;
    session.CopyProperties(props);
    std::string sent;
    // CPArray_T counts its items from 1, so the loop runs up to and including GetCount().
    for (uint32_t i = 1; i <= props.GetCount(); ++i) {
        CPHtmlPageProp p;
        props.GetItem(i, p);
        sent += Text(p.name) + ": " + Text(p.value) + "\n";
    }
    ASSERT_GT(props.GetCount(), 0u);
    // The + 2 steps over the CR LF of the request line. The whole rest is compared, so a field
    // that is added, lost or moved on either side fails the test; the last "\n" is the empty line
    // that closes the header.
    EXPECT_EQ(echo.substr(echo.find("\r\n") + 2), sent + "\n");
    EXPECT_EQ(sent.find("Cookie"), std::string::npos) << "no jar, no Cookie field";
}

TEST_F(WebSessionStub, APagePostSendsTheFormBodyAsItIsWithItsLength)
{
    CPHtmlWebSession session;
    session.SetTrustedAuthority(CA());
    session.AddInput(P("v"), P("a b/c"));
    // The value carries its own double quotes. They mark it as ready to send, so neither its space
    // nor the quotes are encoded.
    session.AddInput(P("q"), P("\"x y\""));
    CPHtmlWebPage page;
    ASSERT_TRUE(session.PostPage(P(Base() + "echo"), page));
    // The first value is encoded, a space as '+' and '/' as %2F, giving 9 bytes. With '&' and the
    // 7 bytes of the quoted field the body has 17, which is the Content-Length expected below.
    const std::string body = "v=a+b%2Fc&q=\"x y\"";
    EXPECT_EQ(Posts(), body + "\n");
    const std::string echo = Bytes(page.GetContent());
    EXPECT_NE(echo.find("POST /echo HTTP/1.1\r\n"), std::string::npos);
    EXPECT_NE(echo.find("Content-Length: " + std::to_string(body.size()) + "\n"), std::string::npos);
    // Looking at the end of the echo shows that nothing follows the body, such as a line end that
    // the length would not count.
    EXPECT_TRUE(echo.ends_with("\n" + body)) << echo;
    // The page took the session's properties with the answer.
    CPArray_T<CPHtmlPageProp> props;
    page.GetProperties(props);
    EXPECT_GT(props.GetCount(), 0u);
}

TEST_F(WebSessionStub, AnErrorStatusWithABodyAndARedirectAreAnswers)
{
    CPHtmlWebSession session;
    std::string body;
    // HttpGet reports whether an answer came, not whether its status was good. A caller that must
    // tell a 404 from a page cannot rely on this result.
    EXPECT_TRUE(Get(session, "status/404", body));
    EXPECT_EQ(body, "status body");
    EXPECT_TRUE(Get(session, "goto?to=/echo", body));
    // The session takes the address the redirect led to, so links of the answer resolve against
    // the final page.
    EXPECT_EQ(Text(session.GetURL()), Base() + "echo");
    // Both steps of the redirect reach the stub. The session has no inputs here, so no '?' is
    // added to the addresses.
    EXPECT_EQ(Requests(), "/status/404\n/goto?to=/echo\n/echo\n");
}

TEST_F(WebSessionStub, FollowingALinkAndSubmittingAFormOfAFetchedPage)
{
    // SetReply files the text under a name, and index.php?query= with that name fetches it. The
    // link is the page's item 1 and the form its item 2.
    SetReply("links", "<a href=\"echo?k=1&m\">suite</a><form action=/echo method=post>"
                      "<input name=user value=\"a b\"><input type=submit name=go></form>");
    CPHtmlWebSession session;
    session.SetTrustedAuthority(CA());
    CPHtmlWebPage page;
    ASSERT_TRUE(session.GetPage(P(Base() + "index.php?query=links"), page));
    // GetPage just fetches. The items that the two sessions below are built from exist once Parse
    // has run.
    ASSERT_TRUE(page.Parse());
    Str255 url;
    EXPECT_EQ(Text(page.GetURL(url)), Base() + "index.php?query=links");
    // The base is the address up to its last '/', without file name and query.
    EXPECT_EQ(Text(page.GetBaseURL(url)), Base());

    // A session made from a page and an item number takes its target from that item: the href of
    // the link here, the action and fields of the form further down.
    CPHtmlWebSession link(page, 1);
    link.SetTrustedAuthority(CA());
    CPHtmlWebPage next;
    ASSERT_TRUE(link.GetTargetPage(next));
    CPHtmlWebSession form(page, 2);
    form.SetTrustedAuthority(CA());
    ASSERT_TRUE(form.PostTargetPage(next));
    // The link's query was split into fields and joined again, so the bare "m" comes out as "m=".
    // The stub's list puts the method in front of a POST and leaves a GET bare.
    EXPECT_EQ(Requests(), "/index.php?query=links\n/echo?k=1&m=\nPOST /echo\n");
    // The submit input "go" is not part of the body; submitting this way does not count as a click
    // on it.
    EXPECT_EQ(Posts(), "user=a+b\n");
}

TEST_F(WebSessionStub, TheJarsCookiesGoOnlyWhereHostAndPathMatch)
{
    // The session is given the jar's address, so the jar is declared first and is destroyed after
    // the session.
    CPHtmlCookieJar jar;
    CPHtmlWebSession session;
    session.SetCookieJar(&jar);
    session.StoreCookie(Cookie("a", "b"));
    session.StoreCookie(Cookie("elsewhere", "1", "example.org"));
    session.StoreCookie(Cookie("deeper", "2", "", "/private"));
    session.StoreCookie(Cookie("here", "3", "127.0.0.1", "/echo", true));
    std::string echo;
    ASSERT_TRUE(Get(session, "echo", echo));
    // $Version comes once at the front, and the cookies follow in the order stored. $Path follows
    // the value, and $Domain appears just for the cookie that has a domain.
    EXPECT_NE(echo.find("\nCookie: $Version=\"1\";a=\"b\";$Path=/;here=\"3\";$Path=/echo;$Domain=127.0.0.1\n"),
              std::string::npos)
        << echo;
    // The trace shows the whole jar, with the prefix.
    Str255 trace;
    session.GetCookieHeaderText(trace);
    EXPECT_TRUE(Text(trace).starts_with("Cookie:$Version=\"1\";a=\"b\";$Path=/;elsewhere=\"1\""));
}

TEST_F(WebSessionStub, CookiesTheServerSetsGoBackWithinOneShare)
{
    // The share outlives both sessions that point to it, as it is declared before them.
    CPHttpCookieShare run;
    CPHtmlWebSession first;
    first.SetCookieShare(&run);
    std::string body;
    // The stub sends back the value of v as its Set-Cookie field. It is percent-encoded so that
    // '=', ';' and the space survive inside the query.
    ASSERT_TRUE(Get(first, "set-cookie?v=k%3Dv%3B%20Path%3D%2F", body));
    CPHtmlWebSession second;
    second.SetCookieShare(&run);
    ASSERT_TRUE(Get(second, "echo", body));
    // Neither session has a jar, so the cookie can come from the share alone. It goes out as plain
    // name=value, not in the $Version form that a jar's cookies take.
    EXPECT_NE(body.find("\nCookie: k=v\n"), std::string::npos) << body;
    // A session without the share sends no cookie, which shows that the cookie was not kept
    // somewhere common to all sessions.
    CPHtmlWebSession other;
    ASSERT_TRUE(Get(other, "echo", body));
    EXPECT_EQ(body.find("Cookie"), std::string::npos);
}

TEST_F(WebSessionStub, OtherSchemesAndUntrustedServersFailBeforeAnythingIsSent)
{
    CPScopedLog log;
    CPHtmlCookieJar jar;
    // No trusted authority is set yet, on purpose; the https calls below must fail on the stub's
    // certificate.
    CPHtmlWebSession session;
    session.SetCookieJar(&jar);
    session.StoreCookie(Cookie("sid", "s3cr3t"));
    session.AddInput(P("password"), P("hunter2"));
    // Starts null and is checked after the failures: a failed request must not hand out a handle,
    // since the caller would not know to release it.
    Handle data = nullptr;
    const std::string port = std::to_string(sPort);
    EXPECT_FALSE(session.HttpGet(P("http://127.0.0.1:" + port + "/echo?token=abc"), data));
    // The system's authorities do not know the stub's.
    EXPECT_FALSE(session.HttpGet(P(Base() + "echo?token=abc"), data));
    CPStackHandle body(CPNewHandleWithData("pin=1234", 8));
    EXPECT_FALSE(session.HttpPost(P(Base() + "echo"), body.GetHandle(), &data));
    EXPECT_EQ(data, nullptr);
    // Checked before the redirect below, because from there on the stub is trusted and does
    // receive a request.
    EXPECT_EQ(Requests(), "");
    EXPECT_EQ(Posts(), "");
    // A redirect to http is refused too.
    session.SetTrustedAuthority(CA());
    EXPECT_FALSE(session.HttpGet(P(Base() + "redirect"), data));
    EXPECT_EQ(data, nullptr);

    // One line for each failure, in order: the http address, the untrusted GET, the untrusted POST
    // and the refused redirect.
    ASSERT_EQ(log.lines.size(), 4u) << log.All();
    // The logged address has lost its port and its query; just scheme, host and path remain.
    EXPECT_EQ(log.lines[0], "NSURLErrorDomain -1004 only https is spoken http://127.0.0.1/echo");
    // The words between the code and the address are not compared, just the start and the end of
    // the line.
    EXPECT_TRUE(log.lines[1].starts_with("NSURLErrorDomain -1202 ")) << log.lines[1];
    EXPECT_TRUE(log.lines[1].ends_with(" https://127.0.0.1/echo")) << log.lines[1];
    EXPECT_TRUE(log.lines[3].starts_with("NSURLErrorDomain -1004 ")) << log.lines[3];
    // The list has pieces of the queries, of the input, of the cookie and of the posted body. A
    // new log text that quotes any part of a request must still pass here.
    for (const char* secret : {"token", "abc", "hunter2", "password", "s3cr3t", "sid", "1234"})
        EXPECT_EQ(log.All().find(secret), std::string::npos) << secret;
}

TEST_F(WebSessionStub, AnAnswerPastSixteenMebibytesFails)
{
    CPScopedLog log;
    CPHtmlWebSession session;
    std::string body;
    // The limit makes the request itself fail; the caller gets no shortened answer.
    EXPECT_FALSE(Get(session, "big", body));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.lines[0].starts_with("NSURLErrorDomain -1004 ")) << log.lines[0];
}

TEST(WebSessionForms, TheFormBodyEncodesValuesUnlessQuoted)
{
    struct Case {
        std::vector<std::pair<std::string, std::string>> inputs;
        std::string body;
    };
    // A quote at either end is enough to send a value as it is, as the second case shows with one
    // opening and one closing quote. Names are not encoded, so "n m" keeps its space. '%' and '+'
    // pass unchanged, so a value that is already encoded is not encoded twice.
    const Case cases[] = {
        {{{"a", "a b/c"}}, "a=a+b%2Fc"},
        {{{"a", "\"x y/z"}, {"b", "p q\""}}, "a=\"x y/z&b=p q\""},
        {{{"n m", ""}, {"k", "%2F+"}}, "n m=&k=%2F+"},
        {{{"a", std::string(200, 'v') + std::string(30, '/')}}, "a=" + std::string(200, 'v') + [] {
             // Builds what fits of thirty encoded slashes. "a=" and 200 letters leave 53 of the
             // 255 bytes: 17 whole "%2F" make 51, and the last two bytes are "%2". The cut thus
             // falls inside an escape.
             std::string s;
             while (s.size() < 53)
                 s += "%2F";
             return s.substr(0, 53);
         }()},
    };
    for (const Case& c : cases) {
        CPHtmlWebSession session;
        for (const auto& [n, v] : c.inputs)
            session.AddInput(P(n), P(v));
        EXPECT_EQ(FormBody(session), c.body);
    }
    CPHtmlWebSession empty;
    // Without inputs there is no body at all: the result is null, not an empty handle, and callers
    // must be ready for that.
    EXPECT_EQ(empty.BuildFormBody(), nullptr);
}

TEST(WebSessionForms, AFormSessionTakesCheckedChoicesSelectionsAndImageSubmits)
{
    CPHtmlWebPage page;
    Load(page, "<html><form action=\"go.php?z=1\" method=post><table><tr><td>"
               "<input type=radio name=r value=1><input type=RADIO name=r value=2 checked>"
               "<input type=checkbox name=c value=on>"
               "<input type=submit name=ok value=Envoyer><input type=image name=map src=m.png>"
               "<select name=s><option value=1>un</option><option>deux</option></select>"
               "<select name=t><option value=a>A</option><option value=b selected>B</option>"
               "<option value=c selected>C</option></select>"
               "<input name=free value=\"x y\"></td></tr></table></form>"
               "<form action=other><input name=later value=1></form></html>");
    // FindItem moves the page's marker to the first form, and the session is then built from the
    // marker. Without this step the marker would not stand on the form.
    ASSERT_TRUE(page.FindItem(kCPHtmlForm, 1, 0));
    CPHtmlWebSession session(page, page.GetMarker());
    // A form keeps the query of its action in the address, unlike a link, whose query is taken
    // apart into fields.
    EXPECT_EQ(Text(session.GetURL()), "go.php?z=1");
    // The unchecked radio and checkbox and the submit button are left out. The image input gives x
    // and y without its own name. A list with no selected option gives an empty value, and one
    // with two selected options gives the first. The field of the second form does not appear.
    EXPECT_EQ(FormBody(session), "r=2&x=0&y=0&s=&t=b&free=x+y");
    // The click point just changes the values of the x and y fields already there; negative
    // numbers go through as they are.
    session.SetClickPoint(12, -3);
    EXPECT_EQ(FormBody(session), "r=2&x=12&y=-3&s=&t=b&free=x+y");
    Str255 url;
    // The page's file name is dropped and the action joined to its folder, query included.
    EXPECT_EQ(Text(session.GetAbsoluteURL(url)), "https://h/a/b/go.php?z=1");
    Str255 value;
    EXPECT_TRUE(session.GetInput(P("FREE"), value));
    EXPECT_EQ(Text(value), "x y");
    // Field names are compared ignoring case. SetInput returns true when it changed an existing
    // field, which keeps its place and its first spelling, and false when it had to add one at the
    // end. False is therefore not a failure.
    EXPECT_TRUE(session.SetInput(P("Free"), P("z")));
    EXPECT_FALSE(session.SetInput(P("new"), P("1")));
    EXPECT_EQ(FormBody(session), "r=2&x=12&y=-3&s=&t=b&free=z&new=1");
}

TEST(WebSessionForms, ALinkOrFrameSessionTakesTheFieldsOfItsQuery)
{
    CPHtmlWebPage page;
    Load(page, "<a href=\"list.php?id=7&flag&q=a=b\">x</a><frame name=f src=/top.html>");
    CPHtmlWebSession link(page, 1);
    EXPECT_EQ(Text(link.GetURL()), "list.php");
    // A field is split at its first '=', so "q=a=b" has the value "a=b". A name without '=' gets
    // an empty value.
    EXPECT_EQ(FormBody(link), "id=7&flag=&q=a=b");
    CPHtmlWebSession frame(page, 2);
    Str255 url;
    EXPECT_EQ(Text(frame.GetAbsoluteURL(url)), "https://h/top.html");
    // The frame's address has no query, so its session has no fields and builds no body.
    EXPECT_EQ(frame.BuildFormBody(), nullptr);
}

TEST(WebSessionAddresses, RelativeAddressesResolveAgainstTheBase)
{
    CPHtmlWebPage page;
    // The link is here just to give the sessions an item. The page's address ends with '/', so the
    // whole of it is the base.
    Load(page, "<a href=x>", "https://h/a/b/");
    struct Case {
        std::string url;
        std::string absolute;
    };
    // Each ".." removes one folder and stops at the root, however many follow. A scheme is
    // recognised in either case and the address is then left alone. Resolving does not refuse
    // http; sending does. In the last case the base takes 14 bytes, so 241 of the 250 letters fit
    // into 255.
    const Case cases[] = {
        {"", "https://h/a/b/"},
        {"/x", "https://h/x"},
        {"../x", "https://h/a/x"},
        {"../../x", "https://h/x"},
        {"../../../../x", "https://h/x"},
        {"./x", "https://h/a/b/x"},
        {"x", "https://h/a/b/x"},
        {"HTTPS://k/y", "HTTPS://k/y"},
        {"http://k/y", "http://k/y"},
        {std::string(250, 'z'), ("https://h/a/b/" + std::string(250, 'z')).substr(0, 255)},
    };
    for (const Case& c : cases) {
        CPHtmlWebSession session(page, 1);
        // Replaces the link's own address, so the case's text is what gets resolved against the
        // page.
        session.SetURL(P(c.url));
        Str255 out;
        EXPECT_EQ(Text(session.GetAbsoluteURL(out)), c.absolute) << c.url;
    }
    CPHtmlWebSession empty;
    empty.SetURL(P("x"));
    Str255 out;
    // A session made without a page has no base, so a relative address comes back unchanged.
    EXPECT_EQ(Text(empty.GetAbsoluteURL(out)), "x");
}

TEST(WebSessionCookies, SetCookieValuesAddReplaceAndRemoveCookies)
{
    CPHtmlCookieJar jar;
    CPHtmlWebSession session;
    session.ParseSetCookie(reinterpret_cast<const unsigned char*>("a=1"), 3);
    EXPECT_EQ(jar.GetCount(), 0u) << "no jar, nothing read";
    session.SetCookieJar(&jar);
    // The text is passed with its length, as the bytes of a header field come without a
    // terminator.
    auto parse = [&](const std::string& v) {
        session.ParseSetCookie(reinterpret_cast<const unsigned char*>(v.data()), uint32_t(v.size()));
    };
    // With false the text starts at $Version, without the field name. The session has no address
    // here, and the header still shows the jar's cookies whatever their domain and path.
    auto header = [&] {
        CPStackHandle h(session.BuildCookieHeader(false));
        return Bytes(h.GetHandle());
    };
    EXPECT_EQ(header(), "<none>");
    parse("a=b");
    EXPECT_EQ(header(), "$Version=\"1\";a=\"b\";$Path=/");
    // A maximum age of 0 removes the stored cookie of the same name, domain and path. The value
    // need not agree: "b" was stored and "1" is sent.
    parse("a=1; Max-Age=0");
    EXPECT_EQ(jar.GetCount(), 0u);
    parse("b=2; Expires=Wed, 21 Oct 2026 07:28:00 GMT");
    ASSERT_EQ(jar.GetCount(), 2u);
    CPHtmlCookie second;
    jar.GetItem(2, second);
    EXPECT_EQ(Text(second.name), "Expires");
    EXPECT_EQ(Text(second.value), "Wed, 21 Oct 2026 07:28:00 GMT");
    jar.RemoveAllItems();
    // Spaces around the name and value are trimmed, the value's quotes are kept, and the names of
    // the attributes do not become cookies, nor does the unknown "$x".
    parse(" sid = \"q r\";Domain=.example.org;Path=/p;Secure;Version=0;$x=1;Comment=c");
    ASSERT_EQ(jar.GetCount(), 1u);
    CPHtmlCookie c;
    jar.GetItem(1, c);
    EXPECT_EQ(Text(c.name), "sid");
    EXPECT_EQ(Text(c.value), "\"q r\"");
    EXPECT_EQ(Text(c.domain), ".example.org");
    EXPECT_EQ(Text(c.path), "/p");
    EXPECT_TRUE(c.secure);
    EXPECT_EQ(c.version, 0);
    // No Max-Age was given, so the cookie lasts as long as the session.
    EXPECT_EQ(c.maxAge, kCPCookieSessionMaxAge);
    // A value that already has its double quotes gets no second pair. $Version is 1 even though
    // the cookie's own version is 0.
    EXPECT_EQ(header(), "$Version=\"1\";sid=\"q r\";$Path=/p;$Domain=.example.org");
    parse("SID=new; domain=.EXAMPLE.org; path=/P");
    ASSERT_EQ(jar.GetCount(), 1u) << "same name, domain and path ignoring case: replaced";
    jar.GetItem(1, c);
    EXPECT_EQ(Text(c.value), "new");
    // A value quoted by single quotes is sent as it is; a long one loses its closing quote.
    jar.RemoveAllItems();
    // With an empty path and domain the header leaves out $Path and $Domain. The quoted value is
    // itself limited to 255 bytes: the opening quote and 254 of the 255 letters fill it.
    session.StoreCookie(Cookie("s", "'v'", "", ""));
    session.StoreCookie(Cookie("l", std::string(255, 'w'), "", ""));
    EXPECT_EQ(header(), "$Version=\"1\";s='v';l=\"" + std::string(254, 'w'));
}

TEST(WebSessionCookies, StoringWithoutAJarMakesTheSessionsOwn)
{
    CPHtmlWebSession session;
    // Storing makes a jar when none is set, whereas ParseSetCookie without a jar reads nothing.
    session.StoreCookie(Cookie("a", "1"));
    // Fatal, because the next line goes through the pointer.
    ASSERT_NE(session.GetCookieJar(), nullptr);
    EXPECT_EQ(session.GetCookieJar()->GetCount(), 1u);
}

TEST(WebSessionCookies, ACookieGoesToMatchingHostsAndPaths)
{
    struct Case {
        const char* domain;
        const char* path;
        bool secure;
        const char* url;
        bool sent;
    };
    // A domain matches the host itself or a longer host that ends with it after a dot, ignoring
    // case and a leading dot; a numeric address must match whole. The port does not count. A path
    // matches itself and what lies below it, so "/acct" covers "/acct/list" but not "/acctx", and
    // "/acct/" does not cover "/acct". A secure cookie needs https, and a text that is no address
    // matches nothing.
    const Case cases[] = {
        {"", "/", false, "https://any.example/x", true},
        {"example.org", "/", false, "https://example.org/", true},
        {".Example.ORG", "/", false, "https://www.example.org/a?b", true},
        {"example.org", "/", false, "https://badexample.org/", false},
        {"example.org", "/", false, "https://example.org.evil.net/", false},
        {"www.example.org", "/", false, "https://example.org/", false},
        {"0.0.1", "/", false, "https://127.0.0.1/", false},
        {"127.0.0.1", "/", false, "https://127.0.0.1:8443/x", true},
        {"", "/acct", false, "https://h/acct", true},
        {"", "/acct", false, "https://h/acct/list?x=1", true},
        {"", "/acct", false, "https://h/acctx", false},
        {"", "/acct/", false, "https://h/acct/x", true},
        {"", "/acct/", false, "https://h/acct", false},
        {"", "", false, "https://h", true},
        {"", "/", true, "https://h/", true},
        {"", "/", true, "http://h/", false},
        {"", "/", false, "no address", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPHtmlCookieMatches(Cookie("n", "v", c.domain, c.path, c.secure), c.url), c.sent)
            << c.domain << " " << c.path << " " << c.url;
}

} // namespace CPHtmlWebSessionTest
