// JSX text and attributes with é € 😀
const e = <div title="é€😀" data-ü={"😀"}>
  ünïcödé € text 😀
  {/* comment ü */}
  <span>{`€${1}😀`}</span>
</div>;
