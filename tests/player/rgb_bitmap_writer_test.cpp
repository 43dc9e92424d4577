// Pictures written into a kept bitmap: exact pixels, and never a stale copy
// when the bitmap was read or drawn before the write.

#include "player/rgb_bitmap_writer.h"

#include <gtest/gtest.h>
#include <vector>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace {

// Every channel value appears, and neighbours differ in every channel.
std::vector<std::uint8_t> varied_picture(int width, int height, int seed)
{
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height * 3);
    for (size_t index = 0; index < pixels.size(); ++index)
        pixels[index] = static_cast<std::uint8_t>(index * 37 + seed);
    return pixels;
}

std::vector<std::uint8_t> rgb_of(const wxImage& image)
{
    const std::uint8_t* data = image.GetData();
    return std::vector<std::uint8_t>(data, data + image.GetWidth() * image.GetHeight() * 3);
}

// What drawing the bitmap on a DC puts there.
wxImage drawn(const wxBitmap& bitmap)
{
    wxBitmap target(bitmap.GetSize(), 24);
    {
        wxMemoryDC dc(target);
        dc.DrawBitmap(bitmap, 0, 0, false);
    }
    return target.ConvertToImage();
}

} // namespace

TEST(Rgb_Bitmap_Writer, PixelsArriveExactlyAtAnyWidth)
{
    // Odd widths: rows of the surface are padded, rows of the input are not.
    const wxSize sizes[] = {{1, 1}, {7, 5}, {33, 2}, {320, 240}};
    for (const wxSize& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        wxBitmap bitmap(size, 24);
        const auto pixels = varied_picture(size.x, size.y, size.x);
        ASSERT_TRUE(write_rgb_pixels(bitmap, pixels.data(), size.x, size.y));
        EXPECT_EQ(rgb_of(bitmap.ConvertToImage()), pixels);
        EXPECT_EQ(rgb_of(drawn(bitmap)), pixels);
    }
}

TEST(Rgb_Bitmap_Writer, ASecondPictureReplacesWhatWasReadAndDrawnBefore)
{
    wxBitmap bitmap(24, 16, 24);
    const auto first = varied_picture(24, 16, 1);
    const auto second = varied_picture(24, 16, 2);
    ASSERT_TRUE(write_rgb_pixels(bitmap, first.data(), 24, 16));
    // Reading and drawing leave copies of the pixels behind in the toolkit.
    ASSERT_EQ(rgb_of(bitmap.ConvertToImage()), first);
    ASSERT_EQ(rgb_of(drawn(bitmap)), first);

    ASSERT_TRUE(write_rgb_pixels(bitmap, second.data(), 24, 16));
    EXPECT_EQ(rgb_of(bitmap.ConvertToImage()), second);
    EXPECT_EQ(rgb_of(drawn(bitmap)), second);
}

TEST(Rgb_Bitmap_Writer, WritesIntoABitmapMadeFromAnImageOrDrawnOnBefore)
{
    wxImage image(10, 6);
    image.SetRGB(wxRect(0, 0, 10, 6), 200, 100, 50);
    wxBitmap from_image(image);
    wxBitmap drawn_on(10, 6, 24);
    {
        wxMemoryDC dc(drawn_on);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
    }
    const auto pixels = varied_picture(10, 6, 3);
    for (wxBitmap* bitmap : {&from_image, &drawn_on}) {
        ASSERT_TRUE(write_rgb_pixels(*bitmap, pixels.data(), 10, 6));
        EXPECT_EQ(rgb_of(bitmap->ConvertToImage()), pixels);
        EXPECT_EQ(rgb_of(drawn(*bitmap)), pixels);
    }
}

TEST(Rgb_Bitmap_Writer, RefusesAPictureOfAnotherSize)
{
    wxBitmap bitmap(8, 8, 24);
    const auto original = varied_picture(8, 8, 4);
    ASSERT_TRUE(write_rgb_pixels(bitmap, original.data(), 8, 8));
    const auto other = varied_picture(8, 9, 5);
    EXPECT_FALSE(write_rgb_pixels(bitmap, other.data(), 8, 9));
    EXPECT_FALSE(write_rgb_pixels(bitmap, other.data(), 9, 8));
    wxBitmap invalid;
    EXPECT_FALSE(write_rgb_pixels(invalid, other.data(), 8, 9));
    EXPECT_EQ(rgb_of(bitmap.ConvertToImage()), original);
}
