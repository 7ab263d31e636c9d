"""instruction_counts.py's reading of callgrind output, on files callgrind 3.19 wrote for this program
(g++ -O1 -g; valgrind --tool=callgrind --collect-atstart=no --toggle-collect=main, once as it is and
once with --dump-instr=yes, which puts two positions before each cost):

    volatile long sink;
    namespace physics {
    [[gnu::noinline]] void step(long n) { for (long i = 0; i < n; ++i) sink = sink + i; }
    }
    namespace bench {
    [[gnu::noinline]] void measuredFrame(long n) { physics::step(n); physics::step(n / 4); }
    [[gnu::noinline]] void measuredStep(long n) { physics::step(n); }
    }
    [[gnu::noinline]] void warmUp() { bench::measuredFrame(8); }
    int main() {
        warmUp();
        for (int frame = 0; frame < 3; ++frame) {
            bench::measuredFrame(100);
            bench::measuredStep(100);
        }
    }

The frame is called from two functions and steps the physics itself, as a world's frame does; the
step's count must be the bare step's alone. callgrind_annotate --inclusive=yes gives 2,382 for
measuredFrame and 1,818 for measuredStep on both files.
"""

import os
import unittest

import instruction_counts

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")


class ReadCallsTest(unittest.TestCase):
    def test_sides_summed_over_callers_whatever_the_positions(self):
        for fixture in ("sides-line.callgrind", "sides-instr.callgrind"):
            with self.subTest(fixture=fixture), open(os.path.join(FIXTURES, fixture)) as lines:
                found = instruction_counts.read_calls(lines, instruction_counts.SIDES)
                self.assertEqual((found["frame"].count, found["frame"].instructions), (4, 2382))
                self.assertEqual((found["step"].count, found["step"].instructions), (3, 1818))
                self.assertEqual(
                    instruction_counts.report(found),
                    ["frames 4", "frame_instructions 596", "step_instructions 606", "instruction_ratio 1.3102"],
                )

    def test_no_count_without_both_sides(self):
        with open(os.path.join(FIXTURES, "sides-line.callgrind")) as lines:
            found = instruction_counts.read_calls(lines, {"frame": "bench::measuredFrame(", "step": "b2World::Step("})
        with self.assertRaises(ValueError):
            instruction_counts.report(found)


if __name__ == "__main__":
    unittest.main()
