/*
 * Checks the service's video pages. These are the watch page, the player address whose redirects
 * end at an id and token, the FLV download that needs the escaped token, and the sound codec
 * groups. Thumbnails and a server error for missing media are checked too. query_of reads one
 * decoded query value from a full address. flv_codecs walks the FLV tags to find the first audio
 * and video codec ids.
 */
#include "service/url_text.h"
#include "tests/service/service_fixture.h"
#include "tests/support/temp_dir.h"

#include <cstdint>

namespace {

// The query value `key` of an address; empty when none.
std::string query_of(const std::string& address, const std::string& key)
{
    size_t question = address.find('?');
    // An address with no '?' gives an empty query, so every key reads as empty.
    Query query = question == std::string::npos ? Query() : parse_query(address.substr(question + 1));
    return query_value(query, key);
}

// The codec ids an FLV file's first audio and video tags give: the audio
// tag's sound format and the video tag's codec.
struct Flv_Codecs {
    int sound = -1;
    int video = -1;
};

Flv_Codecs flv_codecs(const std::string& flv)
{
    Flv_Codecs codecs;
    size_t pos = 9 + 4; // header and the first previous-tag size
    // Each tag has an 11-byte header (type in byte 0, a 24-bit data size in bytes 1 to 3), then
    // its data and a 4-byte trailing size. A tag of size 100 at 13 moves pos to 13 + 11 + 100 + 4
    // = 128. The check pos + 11 < size keeps the first data byte in range.
    while (pos + 11 < flv.size() && (codecs.sound < 0 || codecs.video < 0)) {
        auto byte = [&](size_t at) { return static_cast<uint8_t>(flv[at]); };
        int type = byte(pos);
        size_t size = (byte(pos + 1) << 16) | (byte(pos + 2) << 8) | byte(pos + 3);
        // A tag that runs past the end, or has no data, stops the walk. Any codec not yet found
        // stays -1.
        if (pos + 11 + size > flv.size() || size == 0)
            break;
        // Audio tags (8) carry the sound format in the high four bits of their first data byte.
        // Video tags (9) carry the codec id in its low four bits.
        if (type == 8 && codecs.sound < 0)
            codecs.sound = byte(pos + 11) >> 4;
        if (type == 9 && codecs.video < 0)
            codecs.video = byte(pos + 11) & 0x0F;
        pos += 11 + size + 4;
    }
    return codecs;
}

} // namespace

using Service_Video_Pages = Service_Test;

TEST_F(Service_Video_Pages, WatchPageNamesTheVideo)
{
    std::string id = service.video_ids().at(0);
    Fetch_Result page = get("/watch?v=" + id);
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.content_type, "text/html; charset=UTF-8");
    EXPECT_NE(page.body.find("/v/" + id), std::string::npos);
    EXPECT_EQ(get("/watch?v=unknown0000").status, 404);
    EXPECT_EQ(get("/watch").status, 404);
}

TEST_F(Service_Video_Pages, PlayerAddressRedirectsToTheIdAndToken)
{
    std::string id = service.video_ids().at(7);
    Fetch_Options follow;
    follow.follow_redirects = true;
    Fetch_Result result = get("/v/" + id + "?version=3&f=videos", follow);
    ASSERT_EQ(result.code, CURLE_OK);
    EXPECT_EQ(result.status, 200);
    // At least two redirects lead from the player address to the final one carrying video_id and
    // t.
    EXPECT_GE(result.redirects, 2);
    EXPECT_EQ(query_of(result.effective_url, "video_id"), id);
    std::string token = query_of(result.effective_url, "t");
    EXPECT_EQ(token, service.video_token(id));
    // The decoded token holds '+', '/' and '%', so a request must escape it for it to arrive
    // intact.
    EXPECT_NE(token.find('+'), std::string::npos);
    EXPECT_NE(token.find('/'), std::string::npos);
    EXPECT_NE(token.find('%'), std::string::npos);

    // Each hop names the one before it as its referrer.
    std::vector<Logged_Request> log = service.requests();
    // One request is logged per hop. The first has no referrer, and libcurl's automatic referrer
    // makes each later one name the full address before it.
    ASSERT_EQ(log.size(), static_cast<size_t>(result.redirects + 1));
    EXPECT_EQ(log[0].target, "/v/" + id + "?version=3&f=videos");
    EXPECT_EQ(log[0].referer, "");
    for (size_t i = 1; i < log.size(); ++i)
        EXPECT_EQ(log[i].referer, "http://" + service.host() + log[i - 1].target);

    EXPECT_EQ(get("/v/unknown0000", follow).status, 404);
}

TEST_F(Service_Video_Pages, GetVideoWantsTheTokenEscaped)
{
    std::string id = service.video_ids().at(3);
    std::string token = service.video_token(id);
    Fetch_Result video = get("/get_video?video_id=" + id + "&t=" + percent_escape(token));
    ASSERT_EQ(video.code, CURLE_OK);
    EXPECT_EQ(video.status, 200);
    EXPECT_EQ(video.content_type, "video/x-flv");
    EXPECT_EQ(video.body.substr(0, 3), "FLV");
    EXPECT_EQ(video.body, read_file(service.video_file(id)));
    // The announced length must equal the bytes received, so the service announces the file's
    // size.
    EXPECT_EQ(video.content_length, static_cast<curl_off_t>(video.body.size()));

    struct Case {
        std::string query;
        long status;
    } refused[] = {
        {"video_id=" + id + "&t=" + token, 403}, // inserted unescaped
        {"video_id=" + id + "&t=", 403},
        {"video_id=" + id, 403},
        {"video_id=unknown0000&t=" + percent_escape(token), 404},
        {"t=" + percent_escape(token), 404},
    };
    // An unknown or missing id gives 404 even when the escaped token is valid.
    for (const Case& c : refused) {
        Fetch_Result result = get("/get_video?" + c.query);
        EXPECT_EQ(result.status, c.status) << c.query;
        EXPECT_NE(result.body.substr(0, 3), "FLV") << c.query;
    }
}

TEST_F(Service_Video_Pages, EachSoundCodecHasItsVideos)
{
    // FLV sound formats: 2 mp3, 6 nellymoser, 3 little-endian PCM, 1 ADPCM;
    // video codec 2 is Sorenson H.263.
    struct Case {
        const char* sound;
        int format;
    } cases[] = {{"mp3", 2}, {"nellymoser", 6}, {"pcm", 3}, {"adpcm", 1}};
    size_t total = 0;
    for (const Case& c : cases) {
        std::vector<std::string> ids = service.video_ids_with_sound(c.sound);
        ASSERT_FALSE(ids.empty()) << c.sound;
        total += ids.size();
        Fetch_Result video =
            get("/get_video?video_id=" + ids[0] + "&t=" + percent_escape(service.video_token(ids[0])));
        ASSERT_EQ(video.status, 200) << c.sound;
        Flv_Codecs codecs = flv_codecs(video.body);
        EXPECT_EQ(codecs.sound, c.format) << c.sound;
        EXPECT_EQ(codecs.video, 2) << c.sound;
    }
    // The sizes of the four groups must add up to the whole video list.
    EXPECT_EQ(total, service.video_ids().size());
    EXPECT_TRUE(service.video_ids_with_sound("vorbis").empty());
}

TEST_F(Service_Video_Pages, ThumbnailsAreJpegPictures)
{
    std::string id = service.video_ids().at(11);
    for (const char* name : {"0.jpg", "1.jpg", "2.jpg", "3.jpg"}) {
        Fetch_Result picture = get("/vi/" + id + "/" + name);
        EXPECT_EQ(picture.status, 200) << name;
        EXPECT_EQ(picture.content_type, "image/jpeg") << name;
        // The first three bytes are the JPEG start marker. Names 0 to 3 exist; 4 does not.
        EXPECT_EQ(picture.body.substr(0, 3), "\xFF\xD8\xFF") << name;
    }
    EXPECT_EQ(get("/vi/" + id + "/4.jpg").status, 404);
    EXPECT_EQ(get("/vi/unknown0000/1.jpg").status, 404);
}

TEST(Service_Media, MissingMediaIsAServerError)
{
    Temp_Dir empty;
    // A service over an empty media directory still lists ids and issues tokens. It cannot send
    // the file, so it answers 500.
    Stand_In_Service service(empty.path());
    ASSERT_TRUE(service.start());
    std::string id = service.video_ids().at(0);
    Fetch_Result video = fetch("http://" + service.host() + "/get_video?video_id=" + id +
                               "&t=" + percent_escape(service.video_token(id)));
    EXPECT_EQ(video.status, 500);
}
