"""Handling TarselSdkError: refusals, time-outs and bad requests.

Against the simulator (started in another terminal with build/sim/tarsel-sim):

    PYTHONPATH=build/tarsel_sdk_py python3 examples/handle_errors.py

Every failed call raises TarselSdkError; its text says what went wrong:
  "... timed out ..."                             no answer in time: worth one more try
  "... conflicts with current robot state: ..."   refused in this mode: change state, then retry
  "... Bad request: ..."                           the arguments are wrong: retrying cannot help
"""
import tarsel_sdk_bindings as tarsel


def is_timeout(err):
    return "timed out" in str(err)


def is_refusal(err):
    return "conflicts with current robot state" in str(err)


def call_with_retry(call, fix_state=None):
    """Calls once more after a time-out, or after fix_state() when the robot refused."""
    try:
        return call()
    except tarsel.TarselSdkError as err:
        if is_timeout(err):
            print(f"  timed out ({err}); trying once more")
        elif is_refusal(err) and fix_state is not None:
            print(f"  refused ({err}); changing state and trying once more")
            fix_state()
        else:
            raise
    # A second failure goes to the caller: retrying in a loop would hide a real problem.
    return call()


def main():
    robot = tarsel.TarselClient(startup_wait_sec=1.0)
    robot.change_mode(tarsel.RobotMode.DAMPING)

    def stand_and_walk():
        robot.change_mode(tarsel.RobotMode.PREPARE)
        robot.change_mode(tarsel.RobotMode.WALKING)

    print("walk forward from DAMPING:")
    call_with_retry(lambda: robot.move_robot(0.1, 0.0, 0.0), fix_state=stand_and_walk)
    robot.move_robot(0.0, 0.0, 0.0)
    print("  walking, then stopped")

    print("transform from an UNKNOWN frame:")
    try:
        call_with_retry(lambda: robot.get_frame_transform(tarsel.Frame.UNKNOWN, tarsel.Frame.BODY))
    except tarsel.TarselSdkError as err:
        print(f"  not retried: {err}")

    robot.change_mode(tarsel.RobotMode.PREPARE)


if __name__ == "__main__":
    main()
